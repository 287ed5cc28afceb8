#include "confirmation.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "exit_codes.h"
#include "text_out.h"

bool megerositve(const Argumentumok &a, const char *kerdes, int &kilepes)
{
    if (a.van("--yes"))
        return true;
    if (::isatty(STDIN_FILENO) != 1) {
        // A script cannot answer; it must say --yes, or it would hang or guess.
        hibauzenet("%s Nincs terminál, amelyen kérdezni lehetne: a --yes kapcsoló adja meg a választ.",
                   kerdes);
        kilepes = KILEP_HASZNALAT;
        return false;
    }
    std::fprintf(stderr, "%s Folytassam? [i/N] ", kerdes);
    std::fflush(stderr);
    char valasz[64];
    if (!std::fgets(valasz, sizeof valasz, stdin))
        valasz[0] = '\0';
    const char c = valasz[0];
    if (c == 'i' || c == 'I' || c == 'y' || c == 'Y')
        return true;
    hibauzenet("megszakítva, a vezérlő nem kapott semmit");
    kilepes = KILEP_HIBA;
    return false;
}
