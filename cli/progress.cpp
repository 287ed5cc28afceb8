#include "progress.h"

#include <unistd.h>

Haladas::Haladas(std::string_view cim, int osszes, std::FILE *f)
    : cim_(cim), osszes_(osszes > 0 ? osszes : 1), f_(f), terminal_(::isatty(::fileno(f)) == 1)
{
}

Haladas::~Haladas()
{
    vege();
}

void Haladas::rajzol(int sorszam, std::string_view allapot)
{
    const int tele = kesz_ * savszelesseg / osszes_;
    std::string sav(std::size_t(tele), '#');
    sav.append(std::size_t(savszelesseg - tele), '.');
    // \r and erase-to-end: the line is redrawn in place however long the last one was.
    std::fprintf(f_, "\r\033[K%s [%s] %2d/%d  %2d. program: %.*s", cim_.c_str(), sav.c_str(), kesz_,
                 osszes_, sorszam, int(allapot.size()), allapot.data());
    std::fflush(f_);
    nyitott_sor_ = true;
}

void Haladas::folyamatban(int sorszam, std::string_view allapot)
{
    if (terminal_)
        rajzol(sorszam, allapot);
}

void Haladas::sor(int sorszam, std::string_view allapot)
{
    if (terminal_) {
        rajzol(sorszam, allapot);
        return;
    }
    std::fprintf(f_, "%s: %2d. program: %.*s\n", cim_.c_str(), sorszam, int(allapot.size()),
                 allapot.data());
    std::fflush(f_);
}

void Haladas::esemeny(int sorszam, std::string_view allapot)
{
    sor(sorszam, allapot);
}

void Haladas::kesz(int sorszam, std::string_view allapot)
{
    if (kesz_ < osszes_)
        ++kesz_;
    sor(sorszam, allapot);
}

void Haladas::vege()
{
    if (nyitott_sor_) {
        std::fputc('\n', f_);
        std::fflush(f_);
        nyitott_sor_ = false;
    }
}
