#ifndef TV_TERMINAL_CAPS_H
#define TV_TERMINAL_CAPS_H

// The terminfo capabilities the terminal driver uses, read once. Kept apart
// because <term.h> defines macros (lines, columns, buttons ...) that clash
// with ordinary names.

#include <string>

struct TTerminalCaps {
    int colors = -1;          // terminfo "colors"; -1 when absent
    int lines = 0, cols = 0;  // terminfo size, for when the tty cannot say
    bool autoMargins = false, eatNewlineGlitch = false;
    // Padding ($<..>) already removed.
    std::string clear, sgr0, bold, blink, reverse, underline;
    std::string civis, cnorm, cvvis, smcup, rmcup;
    // The line-drawing set: pairs of VT100 character and the terminal's own,
    // and the strings that enable it, switch to it and back.
    std::string acsc, enacs, smacs, rmacs;

    bool canAddress() const { return !cup_.empty(); }
    bool hasColors() const { return !setaf_.empty() && !setab_.empty(); }
    void appendCup(std::string &out, int row, int col) const;
    void appendSetaf(std::string &out, int color) const;
    void appendSetab(std::string &out, int color) const;

    // Reads the entry for term (nothing is written to the terminal). On failure
    // returns false with a message for the user.
    bool load(const char *term, int fd, std::string &error);

private:
    std::string cup_, setaf_, setab_;
};

#endif
