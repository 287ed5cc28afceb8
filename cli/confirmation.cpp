/*
 * Lets an overwriting command go on only after a yes, and writes status only on the paths that
 * return false.
 */
#include "confirmation.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "exit_codes.h"
#include "text_out.h"

bool confirmed(const Arguments &a, const char *question, int &status, const char *declined)
{
    if (a.has("--yes"))
        return true;
    if (::isatty(STDIN_FILENO) != 1) {
        // A script cannot answer; it must say --yes, or it would hang or guess.
        printError("%s Nincs terminál, amelyen kérdezni lehetne: a --yes kapcsoló adja meg a választ.",
                   question);
        status = exitUsage;
        return false;
    }
    std::fprintf(stderr, "%s Folytassam? [i/N] ", question);
    // The question has to be visible before fgets waits.
    std::fflush(stderr);
    char answer[64];
    // End of input or a read error counts as an empty answer, which declines.
    if (!std::fgets(answer, sizeof answer, stdin))
        answer[0] = '\0';
    // Only the first character decides: "igen" passes, a leading blank declines.
    const char c = answer[0];
    if (c == 'i' || c == 'I' || c == 'y' || c == 'Y')
        return true;
    printError("%s", declined);
    status = exitFailure;
    return false;
}
