#include "cli/cli_main.h"

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "exit_codes.h"
#include "text_out.h"
#include "usage.h"

namespace {

bool sugo_kapcsolo(const std::string &a) { return a == "-h" || a == "--help"; }

} // namespace

int cliMain(int argc, char *argv[])
{
    // A file-size limit makes a write fail (EFBIG) instead of ending the
    // command: it says so and the old file stays.
    signal(SIGXFSZ, SIG_IGN);
    if (argc < 2)
        return hasznalati_hiba("hiányzik a parancs");
    const std::string elso = argv[1];
    if (sugo_kapcsolo(elso)) {
        sugo_kiirasa();
        return KILEP_RENDBEN;
    }
    if (elso == "-V" || elso == "--version") {
        valtozat_kiirasa();
        return KILEP_RENDBEN;
    }
    if (!elso.empty() && elso[0] == '-')
        return hasznalati_hiba(("ismeretlen kapcsoló: " + elso).c_str());

    const Parancs *parancs = nullptr;
    for (const Parancs &p : parancsok())
        if (elso == p.nev)
            parancs = &p;
    if (!parancs)
        return hasznalati_hiba(("ismeretlen parancs: " + elso).c_str());

    std::vector<std::string> args(argv + 2, argv + argc);
    for (const std::string &a : args) {
        if (a == "--")
            break;
        if (sugo_kapcsolo(a)) {
            sugo_kiirasa();
            return KILEP_RENDBEN;
        }
    }
    Argumentumok a;
    const std::string hiba = argumentumok_feldolgozasa(args, parancs->kapcsolok, a);
    if (!hiba.empty())
        return hasznalati_hiba((std::string(parancs->nev) + ": " + hiba).c_str());
    const int n = int(a.operandusok.size());
    if (n < parancs->min_operandus)
        return hasznalati_hiba((std::string(parancs->nev) + ": hiányzik a fájl neve").c_str());
    if (n > parancs->max_operandus)
        return hasznalati_hiba(
            (std::string(parancs->nev) + ": fölösleges argumentum: " + a.operandusok[std::size_t(parancs->max_operandus)])
                .c_str());
    const int kilepes = parancs->futtat(a);
    // Output that did not arrive (a full disk, a closed pipe's reader gone
    // with an error) is no success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        hibauzenet("írási hiba a kimeneten: %s", std::strerror(errno));
        return kilepes == KILEP_RENDBEN ? KILEP_HIBA : kilepes;
    }
    return kilepes;
}
