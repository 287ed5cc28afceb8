/*
 * Reads a terminal's terminfo entry and builds output strings from it. load() has to succeed
 * first: it copies the fixed strings with their delays removed and keeps the parameterised ones,
 * which the append functions later expand through tiparm.
 */
#include "terminal_caps.h"

#include <curses.h>
#include <term.h>

namespace {

// Terminfo strings may ask for delays ($<5>); a terminal emulator needs none.
void appendStripped(std::string &out, const char *s)
{
    if (!s)
        return;
    for (const char *p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char *q = p + 2;
            while (*q && *q != '>')
                ++q;
            // With a closing >, p lands on it and the loop steps past, so "a$<5>b" gives "ab"; an
            // unclosed "$<" is copied as text.
            if (*q == '>') {
                p = q;
                continue;
            }
        }
        out.push_back(*p);
    }
}

std::string cap(const char *name)
{
    char *s = tigetstr(name);
    std::string out;
    // Null means the capability is absent, -1 that the name is no string capability; both become
    // an empty string.
    if (s != nullptr && s != reinterpret_cast<char *>(-1))
        appendStripped(out, s);
    return out;
}

} // namespace

bool TTerminalCaps::load(const char *term, int fd, std::string &error)
{
    int err = 0;
    // Passing &err makes setupterm return on failure instead of printing a message and exiting.
    if (setupterm(term, fd, &err) != OK) {
        if (err == 0)
            error = std::string("ismeretlen termináltípus: \"") + term + "\" (nincs terminfo leírása); a TERM változó adja meg a terminál típusát";
        else if (err == -1)
            error = "nem található terminfo adatbázis";
        else
            error = std::string("a termináltípus nem használható: \"") + term + "\"";
        return false;
    }
    if (tigetflag("hc") > 0 || tigetflag("gn") > 0) {
        error = std::string("a termináltípus nem képernyős terminál: \"") + term + "\"";
        return false;
    }
    colors = tigetnum("colors");
    lines = tigetnum("lines");
    cols = tigetnum("cols");
    autoMargins = tigetflag("am") > 0;
    eatNewlineGlitch = tigetflag("xenl") > 0;
    clear = cap("clear");
    sgr0 = cap("sgr0");
    bold = cap("bold");
    blink = cap("blink");
    reverse = cap("rev");
    underline = cap("smul");
    civis = cap("civis");
    cnorm = cap("cnorm");
    cvvis = cap("cvvis");
    smcup = cap("smcup");
    rmcup = cap("rmcup");
    enacs = cap("enacs");
    smacs = cap("smacs");
    rmacs = cap("rmacs");
    // Without both switching strings acsc stays empty, so no glyph is drawn from the line-drawing
    // set.
    if (!smacs.empty() && !rmacs.empty())
        acsc = cap("acsc");
    cup_ = cap("cup");
    setaf_ = cap("setaf");
    setab_ = cap("setab");
    if (cup_.empty()) {
        error = std::string("a termináltípus nem tudja mozgatni a kurzort: \"") + term + "\"";
        return false;
    }
    return true;
}

void TTerminalCaps::appendCup(std::string &out, int row, int col) const
{
    // Row comes before column, both counted from 0; the capability itself adds any offset.
    appendStripped(out, tiparm(cup_.c_str(), row, col));
}

void TTerminalCaps::appendSetaf(std::string &out, int color) const
{
    appendStripped(out, tiparm(setaf_.c_str(), color));
}

void TTerminalCaps::appendSetab(std::string &out, int color) const
{
    appendStripped(out, tiparm(setab_.c_str(), color));
}
