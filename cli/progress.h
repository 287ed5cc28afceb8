#ifndef CLI_PROGRESS_H
#define CLI_PROGRESS_H

#include <cstdio>
#include <string>
#include <string_view>

// Progress of a transfer of the 50 slots on standard error: on a terminal one
// line that redraws itself with a bar, otherwise (a log, a pipe, cron's mail)
// one plain line per finished slot.
class Haladas {
public:
    // cim: what runs, e.g. "Program átküldés" (UTF-8).
    Haladas(std::string_view cim, int osszes, std::FILE *f = stderr);
    ~Haladas();
    Haladas(const Haladas &) = delete;
    Haladas &operator=(const Haladas &) = delete;

    // The slot is being worked on; shown on a terminal only.
    void folyamatban(int sorszam, std::string_view allapot);
    // Something worth a line of its own that does not finish the slot (a
    // damaged reply asked again).
    void esemeny(int sorszam, std::string_view allapot);
    // The slot is done, with this outcome.
    void kesz(int sorszam, std::string_view allapot);
    // Ends the bar's line, so that what is written next starts on its own.
    void vege();

    static constexpr int savszelesseg = 30;

private:
    void rajzol(int sorszam, std::string_view allapot);
    void sor(int sorszam, std::string_view allapot);

    std::string cim_;
    int osszes_;
    int kesz_ = 0;
    std::FILE *f_;
    bool terminal_;
    bool nyitott_sor_ = false;
};

#endif
