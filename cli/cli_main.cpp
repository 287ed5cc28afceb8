#include "cli/cli_main.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "exit_codes.h"
#include "os/system_error.h"
#include "text_out.h"
#include "usage.h"

namespace {

bool isHelpOption(const std::string &a) { return a == "-h" || a == "--help"; }

// The commands whose output is their whole result: once it is lost, so is
// the verdict of their status. The others did their work (on the
// controller, in a file) whatever became of their words.
bool onlyPrints(const Command &c)
{
    for (const char *name : {"list", "diff", "week", "check"})
        if (std::strcmp(c.name, name) == 0)
            return true;
    return false;
}

// A pipe or socket whose reader has gone: the reader chose to stop reading
// (`| head`), nothing to complain of.
bool readerGone(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)))
        return false;
    pollfd p{fd, POLLOUT, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP));
}

int runCommandLine(int argc, char *argv[], bool &printsOnly)
{
    if (argc < 2)
        return usageError("hiányzik a parancs");
    const std::string first = argv[1];
    if (isHelpOption(first)) {
        printHelp();
        return exitOk;
    }
    if (first == "-V" || first == "--version") {
        printVersion();
        return exitOk;
    }
    if (!first.empty() && first[0] == '-')
        return usageError(("ismeretlen kapcsoló: " + first).c_str());

    const Command *command = nullptr;
    for (const Command &p : commands())
        if (first == p.name)
            command = &p;
    if (!command)
        return usageError(("ismeretlen parancs: " + first).c_str());
    printsOnly = onlyPrints(*command);

    std::vector<std::string> args(argv + 2, argv + argc);
    for (const std::string &a : args) {
        if (a == "--")
            break;
        if (isHelpOption(a)) {
            printHelp();
            return exitOk;
        }
    }
    Arguments a;
    const std::string error = parseArguments(args, command->options, a);
    if (!error.empty())
        return usageError((std::string(command->name) + ": " + error).c_str());
    const int n = int(a.operands.size());
    if (n < command->minOperands)
        return usageError((std::string(command->name) + ": hiányzik a fájl neve").c_str());
    if (n > command->maxOperands)
        return usageError(
            (std::string(command->name) + ": fölösleges argumentum: " + a.operands[std::size_t(command->maxOperands)])
                .c_str());
    return command->run(a);
}

} // namespace

int cliMain(int argc, char *argv[], const os::ClosedStandardDescriptors &closed)
{
    // A reader gone from a pipe makes a write fail (EPIPE) instead of ending
    // the command: a transfer is never cut short by its own progress lines.
    signal(SIGPIPE, SIG_IGN);
    // A file-size limit makes a write fail (EFBIG) instead of ending the
    // command: it says so and the old file stays.
    signal(SIGXFSZ, SIG_IGN);
    bool printsOnly = true;
    int status = runCommandLine(argc, argv, printsOnly);
    // Output that did not arrive (a full disk, a closed pipe, a stream closed
    // from the start) leaves the caller without the answer: a command that
    // only prints has no verdict left, one that did its work keeps a failure
    // of its own and turns a success into 2.
    const bool outputLost = std::fflush(stdout) != 0 || std::ferror(stdout) || closed.output;
    const int outputError = errno;
    if (outputLost) {
        if (closed.output)
            printError("a szabványos kimenet zárva volt");
        else if (!readerGone(STDOUT_FILENO))
            printError("írási hiba a kimeneten: %s", os::systemErrorText(outputError).c_str());
    }
    // Nothing left to say it on.
    const bool errorsLost = std::fflush(stderr) != 0 || std::ferror(stderr) || closed.error;
    if ((outputLost || errorsLost) && (printsOnly || status == exitOk))
        status = exitUsage;
    return status;
}
