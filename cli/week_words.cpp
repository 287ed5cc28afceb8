/*
 * Puts moments, spans and numbers of the week into Hungarian text. A moment is first folded into
 * one week, then split into a day for dayWord and the seconds of that day for clockText. spanText
 * folds only the start and measures the end from it, so a span across the week's end still ends
 * after it starts.
 */
#include "week_words.h"

#include <cstdio>

#include "data/captions.h"
#include "data/program_time.h"
#include "text_out.h"

namespace {

// The % operator keeps the sign of a negative moment, so a week is added: -3600 becomes 601200,
// Saturday 23:00.
int weekModulo(int t)
{
    const int m = t % weekSeconds;
    return m < 0 ? m + weekSeconds : m;
}

} // namespace

std::string dayWord(int day, bool capital)
{
    std::string w = utf8(dayCaption(unsigned(day)));
    // Every weekday's name begins with an ASCII capital.
    if (!capital && !w.empty() && w[0] >= 'A' && w[0] <= 'Z')
        w[0] = char(w[0] - 'A' + 'a');
    return w;
}

std::string clockText(int secondOfDay, bool withSeconds)
{
    char buf[16];
    const int h = secondOfDay / 3600, m = secondOfDay / 60 % 60, s = secondOfDay % 60;
    if (withSeconds)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
    return buf;
}

std::string momentText(int moment)
{
    const int t = weekModulo(moment);
    return dayWord(t / daySeconds, false) + " " + clockText(t % daySeconds, t % 60 != 0);
}

std::string spanText(int start, int end)
{
    if (end - start >= weekSeconds)
        return "egész héten";
    const int s = weekModulo(start);
    const int e = s + (end - start);
    // If either end has odd seconds both show them, so the two times look alike.
    const bool seconds = s % 60 != 0 || e % 60 != 0;
    std::string text = dayWord(s / daySeconds, false) + " " + clockText(s % daySeconds, seconds) + "-";
    if (e / daySeconds == s / daySeconds)
        text += clockText(e % daySeconds, seconds);
    else if (e == (s / daySeconds + 1) * daySeconds)
        text += clockText(daySeconds, seconds);   // up to midnight
    else
        text += dayWord(e / daySeconds % 7, false) + " " + clockText(e % daySeconds, seconds);
    return text;
}

namespace {

// Whether n spoken begins with a vowel: egy, öt, ötven, ötszáz, ezer.
bool spokenWithVowel(int n)
{
    // Dropping three digits at a time leaves the leading group: 50000 becomes 50, and its tens
    // digit decides. A 1 counts only for one and one thousand, as tíz and száz begin with a
    // consonant.
    if (n >= 1000) {
        while (n >= 1000)
            n /= 1000;
        return n == 1 || spokenWithVowel(n);   // ezer, ötezer, ötvenezer
    }
    if (n >= 100)
        return n / 100 == 5;
    if (n >= 10)
        return n / 10 == 5;
    return n == 1 || n == 5;
}

} // namespace

std::string numberWithArticle(int n)
{
    return std::string(spokenWithVowel(n) ? "az " : "a ") + std::to_string(n) + ".";
}
