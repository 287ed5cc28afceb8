/*
 * Draws the week as text: a ruler, then for each day one row per output and the programs that act
 * on that day, and the ruler again. weekChart first reduces the schedule to on-spans and pulses
 * per output, and row samples these cell by cell. The lists under the rows come from the programs
 * themselves through slotOnDay and are wrapped by slotLines. Times are seconds from the start of
 * day 0, though the days are drawn from Monday.
 */
#include "week_chart.h"

#include <vector>

#include "week_words.h"

namespace {

constexpr int cells = 48;
// Half an hour a cell, two cells an hour; ruler relies on this when it puts hour h at column 2 *
// h.
constexpr int cellSeconds = daySeconds / cells;
constexpr int dayColumn = 10;                  // "Csütörtök "
constexpr int labelWidth = dayColumn + 3;      // and "1. "
constexpr int lineWidth = 80;
// Day numbers begin with Sunday as 0, so Sunday comes last here.
constexpr int mondayFirst[7] = {1, 2, 3, 4, 5, 6, 0};
const char *const colours[3] = {"\x1b[33m", "\x1b[32m", "\x1b[36m"};
const char *const reset = "\x1b[0m";

// UTF-8 text padded with blanks to n columns (one column a character).
std::string padded(const std::string &s, int n)
{
    int columns = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and take no column. "Csütörtök" is 12
    // bytes but 9 columns, so it gets one blank.
    for (unsigned char c : s)
        columns += (c & 0xC0) != 0x80;
    return s + std::string(std::size_t(columns < n ? n - columns : 0), ' ');
}

std::string ruler()
{
    // The two extra columns hold the "24", which begins just after the last cell. Each number
    // replaces as many blanks as it has digits, so the later ones stay in place: 8 stands at
    // column 13 + 16 = 29.
    std::string r(std::size_t(labelWidth + cells + 2), ' ');
    for (int h = 0; h <= 24; h += 2) {
        const std::string n = std::to_string(h);
        r.replace(std::size_t(labelWidth + 2 * h), n.size(), n);
    }
    while (!r.empty() && r.back() == ' ')
        r.pop_back();
    return r + "\n";
}

struct Glyphs {
    const char *full, *left, *right, *pulse, *grid;
};
constexpr Glyphs blockGlyphs{"\u2588", "\u258C", "\u2590", "\u2503", "\u00B7"};
constexpr Glyphs asciiGlyphs{"#", "+", "+", "|", "."};

// What one output does through the week: the union of its programs' spans,
// and the moments its timing programs pulse.
struct OutputWeek {
    std::vector<WeekSpan> on;
    std::vector<int> pulses;
};

OutputWeek outputWeek(const WeekSchedule &week, int output)
{
    OutputWeek o;
    std::vector<WeekSpan> all;
    for (const ProgramTime &p : week) {
        if (!p.drawn() || !p.drives(output))
            continue;
        for (const WeekSpan &s : p.spans) {
            // A timing program counts only with its start, as a pulse; its seconds would be lost
            // in a half-hour cell.
            if (p.timingSeconds)
                o.pulses.push_back(s.start);
            else
                all.push_back(s);
        }
    }
    // Joined because row compares the covered seconds with the cell's length, and overlapping
    // programs must not count twice.
    o.on = joinSpans(std::move(all));
    return o;
}

std::string row(const OutputWeek &o, int day, const Glyphs &g, const char *colour)
{
    std::string out;
    bool coloured = false;
    for (int i = 0; i < cells; ++i) {
        // On day 1, cell 17 runs from 08:30 to 09:00. The end belongs to the next cell, so a pulse
        // at 09:00 is drawn once.
        const int from = day * daySeconds + i * cellSeconds, to = from + cellSeconds;
        const int half = from + cellSeconds / 2;
        const int covered = coveredSeconds(o.on, from, to);
        bool pulse = false;
        for (int t : o.pulses)
            pulse = pulse || (t >= from && t < to);
        // A fully covered cell hides a pulse, and a pulse hides partial cover. Otherwise the half
        // with more cover wins, the left one on a tie: on from 08:40, the 08:30 cell has 5 minutes
        // in its first half and 15 in its second, so the right glyph is drawn.
        const char *glyph = covered == cellSeconds ? g.full
                            : pulse                ? g.pulse
                            : covered > 0 ? (coveredSeconds(o.on, from, half) >= coveredSeconds(o.on, half, to) ? g.left
                                                                                                               : g.right)
                                          : nullptr;
        // Escape codes are written only where drawn and empty cells meet, which also keeps the
        // grid dots uncoloured.
        if (colour && (glyph != nullptr) != coloured) {
            out += glyph ? colour : reset;
            coloured = glyph != nullptr;
        }
        // An empty cell gets a dot every fourth time, at 0, 2, 4 and so on up to 22 hours, in line
        // with the ruler's numbers.
        out += glyph ? glyph : i % 4 == 0 ? g.grid : " ";
    }
    if (coloured)
        out += reset;
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// "3. 08:30-17:45 (1,3)", "20. 12:00 30 mp (1)": a program's part of the day.
std::string slotOnDay(const ProgramTime &p, int day, bool withOutputs)
{
    const int dayStart = day * daySeconds, dayEnd = dayStart + daySeconds;
    std::vector<std::string> pieces;
    // A span may run past the end of the week, so it is also tried one week earlier. From Saturday
    // 22:00 to Sunday 06:00 it ends 6 hours into the next week; shifted, it runs from -2 to 6
    // hours and gives day 0 its 00:00-06:00.
    for (const WeekSpan &s : p.spans)
        for (int shift : {0, -weekSeconds}) {
            const int start = s.start + shift, end = s.end + shift;
            if (p.timingSeconds) {
                // A pulse belongs to the day it starts on, even if it lasts past midnight. Its
                // seconds are shown only when they are not zero.
                if (start >= dayStart && start < dayEnd)
                    pieces.push_back(clockText(start - dayStart, start % 60 != 0) + " " +
                                     std::to_string(p.timingSeconds) + " mp");
                continue;
            }
            // Cut to the day. Without overlap lo is not below hi and nothing is added; a span that
            // goes on past midnight ends at the full daySeconds, not at 0.
            const int lo = start > dayStart ? start : dayStart, hi = end < dayEnd ? end : dayEnd;
            if (lo < hi)
                pieces.push_back(clockText(lo - dayStart, false) + "-" + clockText(hi - dayStart, false));
        }
    // An empty result tells weekChart to leave the program out of this day's list.
    if (pieces.empty())
        return {};
    std::string item = std::to_string(p.slot) + ".";
    for (std::size_t i = 0; i < pieces.size(); ++i)
        item += (i ? ", " : " ") + pieces[i];
    if (withOutputs) {
        item += " (";
        bool first = true;
        for (int k = 1; k <= 3; ++k)
            if (p.drives(k)) {
                item += (first ? "" : ",") + std::to_string(k);
                first = false;
            }
        item += ")";
    }
    return item;
}

// The slots of a day after an indent, wrapped at the line width.
std::string slotLines(const std::vector<std::string> &items)
{
    std::string out, line;
    int width = 0;
    for (const std::string &item : items) {
        int w = 0;
        for (unsigned char c : item)
            w += (c & 0xC0) != 0x80;
        // width leaves out the indent, and the 2 is the gap before the item: 13 + 50 + 2 + 15 is
        // 80 and still fits. An item too long for any line stands alone, since an empty line is
        // never broken.
        if (width > 0 && labelWidth + width + 2 + w > lineWidth) {
            out += std::string(labelWidth, ' ') + line + "\n";
            line.clear();
            width = 0;
        }
        if (width > 0) {
            line += "  ";
            width += 2;
        }
        line += item;
        width += w;
    }
    if (width > 0)
        out += std::string(labelWidth, ' ') + line + "\n";
    return out;
}

} // namespace

std::string weekChart(const WeekSchedule &week, const WeekChartStyle &style)
{
    const Glyphs &g = style.blocks ? blockGlyphs : asciiGlyphs;
    // A style.output outside 1-3 means all three outputs.
    const bool one = style.output >= 1 && style.output <= 3;
    OutputWeek outputs[3];
    for (int k = 1; k <= 3; ++k)
        if (!one || k == style.output)
            outputs[k - 1] = outputWeek(week, k);

    std::string out = ruler();
    for (int day : mondayFirst) {
        bool firstRow = true;
        for (int k = 1; k <= 3; ++k) {
            if (one && k != style.output)
                continue;
            std::string line = padded(firstRow ? dayWord(day, true) : "", dayColumn) + std::to_string(k) + ". ";
            line += row(outputs[k - 1], day, g, style.colour ? colours[k - 1] : nullptr);
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            out += line + "\n";
            firstRow = false;
        }
        std::vector<std::string> items;
        for (const ProgramTime &p : week) {
            // With all outputs shown, a program that drives none is left out, as its brackets
            // would be empty.
            if (!p.drawn() || (one ? !p.drives(style.output) : p.outputs == 0))
                continue;
            // The outputs in brackets are needed only when more than one is charted.
            std::string item = slotOnDay(p, day, !one);
            if (!item.empty())
                items.push_back(item);
        }
        out += slotLines(items);
    }
    return out + ruler();
}
