#include "cli/cli_main.h"

#include <signal.h>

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

int runCommandLine(int argc, char *argv[])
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

int cliMain(int argc, char *argv[])
{
    // A file-size limit makes a write fail (EFBIG) instead of ending the
    // command: it says so and the old file stays.
    signal(SIGXFSZ, SIG_IGN);
    const int status = runCommandLine(argc, argv);
    // Output that did not arrive (a full disk, a closed pipe's reader gone
    // with an error) leaves the caller without the answer, whatever it was:
    // diff's 0 or 1 would be a verdict on nothing.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        printError("írási hiba a kimeneten: %s", os::systemErrorText(errno).c_str());
        return exitUsage;
    }
    // Nothing left to say it on.
    if (std::fflush(stderr) != 0 || std::ferror(stderr))
        return exitUsage;
    return status;
}
