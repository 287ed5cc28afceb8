#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "commands.h"
#include "data/program_file.h"
#include "exit_codes.h"
#include "interruption.h"
#include "os/replace_file.h"
#include "os/system_error.h"
#include "save_target.h"
#include "line_setup.h"
#include "text_out.h"
#include "transfer_outcome.h"
#include "transfer_progress.h"
#include "week_words.h"

namespace {

// What the target was before the save: whether a failed save left it as it was.
struct TargetState {
    bool exists = false;
    struct stat st {};

    static TargetState of(const std::string &path)
    {
        TargetState t;
        t.exists = ::stat(path.c_str(), &t.st) == 0 && S_ISREG(t.st.st_mode);
        return t;
    }
    bool sameAs(const TargetState &o) const
    {
        return exists == o.exists && (!exists || (st.st_dev == o.st.st_dev && st.st_ino == o.st.st_ino &&
                                                  st.st_size == o.st.st_size &&
                                                  st.st_mtim.tv_sec == o.st.st_mtim.tv_sec &&
                                                  st.st_mtim.tv_nsec == o.st.st_mtim.tv_nsec));
    }
};

// Why a save stopped while writing, in the words its user needs: a
// file-size limit is no full disk, and the cure is another.
std::string writeFailure(int error)
{
    switch (error) {
    case EFBIG: return "a fájlméret-korlát nem engedi (ulimit -f)";
    case ENOSPC: return "tele a lemez";
    case EDQUOT: return "elfogyott a lemezkvóta";
    default: return os::systemErrorText(error);
    }
}

// The slots whose data the controller gave implausibly, each on its own line:
// the backup holds them empty, not as the controller has them.
bool reportEmptied(const TransferProgress &h)
{
    bool any = false;
    for (int j = 0; j < programCount; ++j)
        if (h.emptied()[j]) {
            printError("%s program adatai érvénytelenek, üresként mentve", numberWithArticle(j + 1).c_str());
            any = true;
        }
    return any;
}

} // namespace

int fetchCommand(const Arguments &a)
{
    LineChoice v;
    if (!lineFromArguments(a, v))
        return exitUsage;
    const std::string path = a.operands[0];
    if (!canSave(path))
        return exitUsage;
    if (!openLine(v))
        return exitUsage;

    unsigned char table[programCount][recordLength];
    unsigned char buffer[recordLength] = {};
    TransferProgress h("Program olvasás", 1);
    const TargetState before = TargetState::of(path);
    TransferEnd e;
    {
        InterruptWatch watch([&] {
            h.end();
            return interruptedAt("az olvasás", h.last(),
                                 before.exists ? "semmi sem lett mentve, a régi fájl változatlan"
                                               : "semmi sem lett mentve");
        });
        if (!connectController(v))
            return exitUsage;
        e = readPrograms(&table[0][0], buffer, h);
        h.end();
    }
    if (e != TransferEnd::done)
        return transferOutcome(v, e, h, "az olvasás");   // the file is left as it was

    unsigned char image[programFileSize];
    programFileImage(image, table);
    const os::ReplaceResult saved = os::replaceFile(path, image, sizeof image);
    if (saved.ok())
        return reportEmptied(h) ? exitFailure : exitOk;
    // Said only as it is: the save replaces the file whole, but where the
    // folder takes no new file it writes over the old one in place.
    const TargetState after = TargetState::of(path);
    const char *left = !before.exists ? (after.exists ? "a fájl sérült lehet" : "a fájl nem jött létre")
                       : before.sameAs(after) ? "a régi fájl változatlan"
                                              : "a fájlban az új vagy egy sérült tartalom lehet";
    if (saved.status == os::ReplaceStatus::notOpened)
        printError("%s: nem lehet megnyitni írásra; %s", path.c_str(), left);
    else
        printError("%s: az írás nem sikerült: %s; %s", path.c_str(), writeFailure(saved.error).c_str(), left);
    return exitFailure;
}
