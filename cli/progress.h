#ifndef CLI_PROGRESS_H
#define CLI_PROGRESS_H

#include <cstdio>
#include <string>
#include <string_view>

// Progress of a transfer of the 50 slots on standard error: on a terminal one
// line that redraws itself with a bar, otherwise (a log, a pipe, cron's mail)
// one plain line per finished slot.
class Progress {
public:
    // title: what runs, e.g. "Program átküldés" (UTF-8).
    Progress(std::string_view title, int total, std::FILE *f = stderr);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // The slot is being worked on; shown on a terminal only.
    void working(int slot, std::string_view state);
    // Something worth a line of its own that does not finish the slot (a
    // damaged reply asked again).
    void note(int slot, std::string_view state);
    // The slot is done, with this outcome.
    void done(int slot, std::string_view state);
    // Ends the bar's line, so that what is written next starts on its own.
    void end();

    static constexpr int barWidth = 30;

private:
    void draw(int slot, std::string_view state);
    void writeLine(int slot, std::string_view state);

    std::string title;
    int total;
    int doneCount = 0;
    std::FILE *out;
    bool onTerminal;
    bool lineOpen = false;
};

#endif
