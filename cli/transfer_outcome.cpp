#include "transfer_outcome.h"

#include <string>

#include "exit_codes.h"
#include "program_file_reader.h"
#include "text_out.h"

namespace {

// "a 9. programnál", "az 1. programnál": the article as the number is spoken
// (egy, öt, ötven... begin with a vowel).
std::string atProgram(int n)
{
    const bool vowel = n == 1 || n == 5 || (n >= 50 && n <= 59);
    return std::string(vowel ? "az " : "a ") + std::to_string(n) + ". programnál";
}

} // namespace

bool connectController(const LineChoice &v)
{
    if (openingSync() == 0)
        return true;
    reportNoAnswer(v);
    return false;
}

int transferOutcome(const LineChoice &v, TransferEnd e, const TransferProgress &h, const char *what,
                    const char *leavesWhenCut)
{
    switch (e) {
    case TransferEnd::done:
        return exitOk;
    case TransferEnd::notAcknowledged:
        if (deviceFailed(v))
            return exitUsage;
        printError("a vezérlő nem nyugtázta ezeket a programokat: %s", slotRanges(h.unacknowledged()).c_str());
        return exitFailure;
    case TransferEnd::damagedReplies:
        if (deviceFailed(v))
            return exitUsage;
        printError("%s: hat hibás válasz a vezérlőtől (%s): ellenőrizze a sebességet és a formátumot (%s)", what,
                   atProgram(h.last()).c_str(), lineDescription(v).c_str());
        return exitFailure;
    case TransferEnd::outOfStep:
        if (deviceFailed(v))
            return exitUsage;
        // Where it showed is not where it began: no reply can be given its slot.
        printError("%s: a vezérlő válaszai elcsúsztak a kérésekhez képest (észlelve %s), "
                   "nem tudni, melyik válasz melyik programé",
                   what, atProgram(h.last()).c_str());
        return exitFailure;
    case TransferEnd::seepromFailed: {
        if (deviceFailed(v))
            return exitUsage;
        // Which answer did not come: the echo of the slot, the report of the
        // write, or a good check.
        const char *why = h.lastState() == SlotState::damaged
                              ? "a vezérlő hat küldésre sem adta vissza a program sorszámát (nem jött visszhang)"
                          : h.lastState() == SlotState::writing
                              ? "a vezérlő nem jelezte, hogy a programot beírta"
                              : "a vezérlő beírta a programot, de nem jelezte, hogy az ellenőrzése sikerült";
        printError("%s: Hiba a letöltés közben (%s): %s", what, atProgram(h.last()).c_str(), why);
        return exitFailure;
    }
    case TransferEnd::stopped:
    case TransferEnd::timeout:
    case TransferEnd::lineLost:
        break;
    }
    printError("%s megszakadt %s%s%s", what, atProgram(h.last()).c_str(), leavesWhenCut ? ": " : "",
               leavesWhenCut ? leavesWhenCut : "");
    reportNoAnswer(v);
    return exitUsage;
}
