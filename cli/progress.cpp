/*
 * Shows how far a transfer has got, as one line redrawn in place on a terminal and as plain lines
 * elsewhere; the constructor decides which. Only done moves the bar. draw leaves its line open and
 * end closes it, so end may be called again, and the destructor does so, without a second line
 * break.
 */
#include "progress.h"

#include <unistd.h>

// draw divides by total, so a zero or negative one becomes 1.
Progress::Progress(std::string_view title, int total, std::FILE *f)
    : title(title), total(total > 0 ? total : 1), out(f), onTerminal(::isatty(::fileno(f)) == 1)
{
}

Progress::~Progress()
{
    end();
}

void Progress::draw(int slot, std::string_view state)
{
    // Rounded down: 25 of 50 gives 15 of the 30 marks. done stops counting at total, which keeps
    // the number of dots from going below zero.
    const int filled = doneCount * barWidth / total;
    std::string bar(std::size_t(filled), '#');
    bar.append(std::size_t(barWidth - filled), '.');
    // \r and erase-to-end: the line is redrawn in place however long the last one was.
    std::fprintf(out, "\r\033[K%s [%s] %2d/%d  %2d. program: %.*s", title.c_str(), bar.c_str(), doneCount,
                 total, slot, int(state.size()), state.data());
    std::fflush(out);
    lineOpen = true;
}

void Progress::working(int slot, std::string_view state)
{
    if (onTerminal)
        draw(slot, state);
}

void Progress::writeLine(int slot, std::string_view state)
{
    if (onTerminal) {
        draw(slot, state);
        return;
    }
    std::fprintf(out, "%s: %2d. program: %.*s\n", title.c_str(), slot, int(state.size()),
                 state.data());
    std::fflush(out);
}

void Progress::note(int slot, std::string_view state)
{
    writeLine(slot, state);
}

void Progress::done(int slot, std::string_view state)
{
    if (doneCount < total)
        ++doneCount;
    writeLine(slot, state);
}

void Progress::end()
{
    if (lineOpen) {
        std::fputc('\n', out);
        std::fflush(out);
        lineOpen = false;
    }
}
