#include "progress.h"

#include <unistd.h>

Progress::Progress(std::string_view title, int total, std::FILE *f)
    : title_(title), total_(total > 0 ? total : 1), f_(f), terminal_(::isatty(::fileno(f)) == 1)
{
}

Progress::~Progress()
{
    end();
}

void Progress::draw(int slot, std::string_view state)
{
    const int filled = done_ * barWidth / total_;
    std::string bar(std::size_t(filled), '#');
    bar.append(std::size_t(barWidth - filled), '.');
    // \r and erase-to-end: the line is redrawn in place however long the last one was.
    std::fprintf(f_, "\r\033[K%s [%s] %2d/%d  %2d. program: %.*s", title_.c_str(), bar.c_str(), done_,
                 total_, slot, int(state.size()), state.data());
    std::fflush(f_);
    lineOpen_ = true;
}

void Progress::working(int slot, std::string_view state)
{
    if (terminal_)
        draw(slot, state);
}

void Progress::writeLine(int slot, std::string_view state)
{
    if (terminal_) {
        draw(slot, state);
        return;
    }
    std::fprintf(f_, "%s: %2d. program: %.*s\n", title_.c_str(), slot, int(state.size()),
                 state.data());
    std::fflush(f_);
}

void Progress::note(int slot, std::string_view state)
{
    writeLine(slot, state);
}

void Progress::done(int slot, std::string_view state)
{
    if (done_ < total_)
        ++done_;
    writeLine(slot, state);
}

void Progress::end()
{
    if (lineOpen_) {
        std::fputc('\n', f_);
        std::fflush(f_);
        lineOpen_ = false;
    }
}
