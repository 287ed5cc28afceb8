#include <unistd.h>

#include <cstring>
#include <string>

#include "commands.h"
#include "data/program_file.h"
#include "exit_codes.h"
#include "line_setup.h"
#include "text_out.h"
#include "transfer_outcome.h"
#include "transfer_progress.h"

namespace {

// Told before the 50 slots are read, not after: a folder that takes no file.
bool canSave(const std::string &path)
{
    if (::access(path.c_str(), W_OK) == 0)
        return true;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::access(folder.c_str(), W_OK | X_OK) == 0)
        return true;
    printError("%s: nem menthető: %s", path.c_str(), std::strerror(errno));
    return false;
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
    if (!openLine(v) || !connectController(v))
        return exitUsage;

    unsigned char table[programCount][recordLength];
    unsigned char buffer[recordLength] = {};
    TransferProgress h("Program olvasás", 1);
    const TransferEnd e = readPrograms(&table[0][0], buffer, h);
    h.end();
    if (e != TransferEnd::done)
        return transferOutcome(v, e, h, "az olvasás");   // the file is left as it was

    switch (saveProgramFile(path.c_str(), table)) {
    case saveOk:
        return exitOk;
    case saveNotOpened:
        printError("%s: nem lehet megnyitni írásra; a régi fájl változatlan", path.c_str());
        return exitFailure;
    default:
        printError("%s: az írás nem sikerült (tele a lemez?); a régi fájl változatlan", path.c_str());
        return exitFailure;
    }
}
