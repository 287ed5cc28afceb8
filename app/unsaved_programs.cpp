#include "app/unsaved_programs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "data/master_table.h"
#include "data/recovery_file.h"
#include "data/saved_programs.h"
#include "drivers/display_driver.h"
#include "platform/cp852_literal.h"

namespace {

bool kept = false;

} // namespace

void keepUnsavedProgramsAtEnd()
{
    kept = false;
    setEndingHook(keepUnsavedPrograms);
}

void keepUnsavedPrograms()
{
    if (kept)
        return;
    kept = true;
    // The hook is not wanted any more once this has run.
    setEndingHook(nullptr);
    if (!programsUnsaved(SerData))
        return;

    const std::string folder = recoveryFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    std::string line = "ora: ";
    if (folder.empty()) {
        line += terminalText("A ki nem mentett programok elvesztek: nincs hová tenni őket "
                             "(se HOME, se abszolút XDG_STATE_HOME)."_cp);
    } else {
        const RecoveryResult r = writeRecoveryFile(folder, SerData, std::time(nullptr));
        if (r.ok) {
            line += terminalText("A ki nem mentett programok ide kerültek: "_cp);
            line += r.path;
        } else {
            line += terminalText("A ki nem mentett programok elvesztek, nem írhatók ide: "_cp);
            line += r.path;
            line += ": ";
            line += std::strerror(r.error);
        }
    }
    line += '\n';
    std::fflush(stdout);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}
