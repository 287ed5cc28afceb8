/*
 * Reports at the end of a run what became of replaced ora.dat files and of programs never saved,
 * writing the latter to a recovery file first. keepUnsavedProgramsAtEnd clears the once-a-run flag
 * and registers keepUnsavedPrograms as the ending hook, so it has to come before the run.
 * Whichever call of keepUnsavedPrograms comes first does the work, and later ones return at once.
 * The text is gathered completely before any of it goes to standard error, and with nothing to
 * tell nothing is printed.
 */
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
#include "codepage/codepage.h"
#include "codepage/cp852_literal.h"
#include "os/system_error.h"

namespace {

bool kept = false;

std::string replacedFileLines()
{
    std::string lines;
    for (const ReplacedFile &r : replacedFileNotes()) {
        lines += "ora: ";
        if (r.outcome == ReplacedFile::kept) {
            lines += terminalText("A Kimentés előtti ora.dat másolata: "_cp);
            lines += r.path;
        } else if (r.path.empty()) {
            lines += terminalText("A Kimentés elmaradt: a felülírandó ora.dat-ot nincs hová eltenni "
                                  "(se HOME, se abszolút XDG_STATE_HOME)."_cp);
        } else {
            lines += terminalText("A Kimentés elmaradt: a felülírandó ora.dat nem tehető el: "_cp);
            lines += r.path;
            lines += ": ";
            // The system's message is UTF-8 while terminalText takes code page text like the
            // literals, hence the detour; r.path is appended as it is.
            lines += terminalText(codepage::utf8ToCp852(os::systemErrorText(r.error)));
        }
        lines += '\n';
    }
    return lines;
}

std::string unsavedProgramsLine()
{
    const std::string folder = recoveryFolder();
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
            line += terminalText(codepage::utf8ToCp852(os::systemErrorText(r.error)));
        }
    }
    return line + '\n';
}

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
    // Set before the work, so that an ending which strikes during it does not start a second
    // report.
    kept = true;
    // The hook is not wanted any more once this has run.
    setEndingHook(nullptr);
    std::string lines = replacedFileLines();
    if (programsUnsaved(SerData))
        lines += unsavedProgramsLine();
    if (lines.empty())
        return;
    std::fflush(stdout);
    std::fputs(lines.c_str(), stderr);
    std::fflush(stderr);
}

