/*
 * Has the controller write its programs into the SEEPROM. Consent is asked after the line options
 * are parsed but before the line is opened, so a refusal leaves the line alone.
 */
#include "commands.h"
#include "confirmation.h"
#include "data/record.h"
#include "exit_codes.h"
#include "interruption.h"
#include "line_setup.h"
#include "transfer_outcome.h"
#include "transfer_progress.h"

int seepromCommand(const Arguments &a)
{
    LineChoice v;
    if (!lineFromArguments(a, v))
        return exitUsage;
    int status = exitOk;
    if (!confirmed(a, "A SEEPROM-ban lévő adatok törlődnek.", status))
        return status;
    if (!openLine(v))
        return exitUsage;

    unsigned char buffer[recordLength] = {};
    TransferProgress h("Program beírás SEEPROM-ba", 0);
    const char *const mixed = "a SEEPROM-ban most régi és új programok vannak vegyesen";
    // Set up before the opening synchronisation, so that the verdict is already in place when the
    // exchange starts.
    InterruptWatch watch(writingVerdict(h, "a SEEPROM-írás", "a SEEPROM nem változott", mixed));
    if (!connectController(v))
        return exitUsage;
    const TransferEnd e = writeSeeprom(buffer, h);
    h.end();
    return transferOutcome(v, e, h, "a SEEPROM-írás", mixed);
}
