/*
 * Sends the 50 programs of a file to the controller and, with --verify, reads them back and
 * compares them. The file is loaded and checked before the question is asked, and the line is
 * opened only after consent. One InterruptWatch serves both exchanges, its verdict being replaced
 * when the read-back begins.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "confirmation.h"
#include "data/list_line.h"
#include "exit_codes.h"
#include "interruption.h"
#include "line_setup.h"
#include "program_file_reader.h"
#include "text_out.h"
#include "transfer_outcome.h"
#include "transfer_progress.h"

using namespace rec;

namespace {

// What the controller holds of a program are its bytes 10-17; bytes 1-9 are
// rebuilt from them on reading, so they are no test of what arrived.
bool sameOnController(const unsigned char *sent, const unsigned char *readBack)
{
    return std::memcmp(sent + sstart, readBack + sstart, recordLength - sstart) == 0;
}

std::string paddedLine(const unsigned char *record)
{
    char s[96];
    listLine(s, sizeof s, record);
    std::string b = s;
    // Padded while still in code page 852, where a character is one byte; in UTF-8 an accented
    // letter takes more, and the separator between the two columns would shift.
    if (b.size() < 76)
        b.append(76 - b.size(), ' ');
    return utf8(b);
}

int verifyReadBack(const LineChoice &v, const unsigned char (*sent)[recordLength], TransferProgress &h,
                   InterruptWatch &watch)
{
    unsigned char readBack[programCount][recordLength];
    unsigned char buffer[recordLength] = {};
    // From here an interruption no longer leaves old and new programs mixed, so the verdict of the
    // sending is replaced before the controller is contacted again.
    watch.setVerdict([&h] {
        h.end();
        return interruptedAt("a visszaolvasás", h.last(),
                             "az átküldés befejeződött, az ellenőrzés elmaradt");
    });
    if (!connectController(v))
        return exitUsage;
    const TransferEnd e = readPrograms(&readBack[0][0], buffer, h);
    h.end();
    if (e != TransferEnd::done)
        return transferOutcome(v, e, h, "a visszaolvasás");

    bool differs[programCount] = {};
    bool anyDiffers = false;
    for (int j = 0; j < programCount; ++j) {
        if (sameOnController(sent[j], readBack[j]))
            continue;
        // The flag is kept by slot index for slotRanges, which names the differing slots in one
        // message after the pairs are printed.
        differs[j] = anyDiffers = true;
        // Sent and read back, side by side.
        std::printf("%s | %s\n", paddedLine(sent[j]).c_str(), paddedLine(readBack[j]).c_str());
    }
    if (!anyDiffers)
        return exitOk;
    printError("a visszaolvasott programok eltérnek: %s", slotRanges(differs).c_str());
    return exitFailure;
}

} // namespace

int sendCommand(const Arguments &a)
{
    LineChoice v;
    if (!lineFromArguments(a, v))
        return exitUsage;
    ProgramFile f;
    if (!readProgramFile(a.operands[0], f))
        return exitUsage;
    if (f.damaged) {
        // Sending would put empty slots where the file lost programs.
        reportDamaged(f);
        printError("%s: a sérült fájlt nem küldöm el", f.path.c_str());
        return exitFailure;
    }
    int status = exitOk;
    if (!confirmed(a, "A mikrógép beállítási adatai az adatátküldés miatt elvesznek.", status))
        return status;
    if (!openLine(v))
        return exitUsage;

    unsigned char buffer[recordLength] = {};
    TransferProgress h("Program átküldés", 0);
    const char *const mixed = "a vezérlőben most régi és új programok vannak vegyesen";
    InterruptWatch watch(writingVerdict(h, "az átküldés", "a vezérlő programjai nem változtak", mixed));
    if (!connectController(v))
        return exitUsage;
    const TransferEnd e = sendPrograms(&f.records[0][0], buffer, h);
    h.end();
    const int k = transferOutcome(v, e, h, "az átküldés", mixed);
    // Only exitUsage rules out the read-back. After exitFailure, for example when some slots were
    // not acknowledged, it still runs and shows what the controller holds.
    if (k == exitUsage || !a.has("--verify"))
        return k;
    TransferProgress readBack("Program olvasás", 1);
    const int verifyStatus = verifyReadBack(v, f.records, readBack, watch);
    // A failed check decides the status; a good one does not hide an earlier failure, so
    // unacknowledged slots still give exitFailure even if the read-back matches.
    return verifyStatus != exitOk ? verifyStatus : k;
}
