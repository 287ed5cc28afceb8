// ora-sim: the switching controller on the far end of the program's line.
#include "controller.h"
#include "exchange_log.h"
#include "options.h"
#include "ora_version.h"
#include "os/standard_descriptors.h"
#include "pty_link.h"
#include "runner.h"
#include "serial_line.h"
#include "state_file.h"

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// For a command line that could not be parsed: it points to --help and gives the exit status 2 the
// usage text promises.
int usageError(const std::string &message)
{
    std::fprintf(stderr, "ora-sim: %s\nTry 'ora-sim --help'.\n", message.c_str());
    return 2;
}

// For a value that parsed but could not be used, such as a log path or a state file; the syntax
// was right, so there is no hint at --help.
int inputError(const std::string &message)
{
    std::fprintf(stderr, "ora-sim: %s\n", message.c_str());
    return 2;
}

}   // namespace

int main(int argc, char **argv)
{
    // Before the line and the log are opened: neither may become standard
    // output or error, where the messages and the line's name go.
    os::openStandardDescriptors();
    // A write to a pipe whose reader has gone then fails with EPIPE instead of ending the process
    // before the state is saved.
    std::signal(SIGPIPE, SIG_IGN);
    // Before the log's and the state's threads start, so that they inherit it.
    sim::blockLoopSignals();
    sim::Options options;
    std::string error;
    switch (sim::parseOptions(argc, argv, options, error)) {
    case sim::ParseResult::help:
        std::fputs(sim::usageText().c_str(), stdout);
        return 0;
    case sim::ParseResult::version:
        std::fputs("ora-sim " ORA_VERSION "\n", stdout);
        return 0;
    case sim::ParseResult::error:
        return usageError(error);
    case sim::ParseResult::run:
        break;
    }

    std::unique_ptr<sim::ExchangeLog> log;
    if (options.logPath.empty())
        log = std::make_unique<sim::ExchangeLog>();
    else
        log = std::make_unique<sim::ExchangeLog>(options.logPath, error);
    // The log's constructor can report a failure only through `error`, which is still empty after
    // a parse that returned `run`.
    if (!error.empty())
        return inputError(error);

    sim::ControllerState state;
    if (!sim::loadState(options.statePath, state, error))
        return inputError(error);

    std::optional<sim::SerialLine> line =
        options.device.empty() ? sim::SerialLine::openPty(error)
                               : sim::SerialLine::openDevice(options.device, options.line, error);
    if (!line) {
        std::fprintf(stderr, "ora-sim: %s\n", error.c_str());
        // 1 stands for a failure of the system, 2 for a device named on the command line that
        // could not be used.
        return options.device.empty() ? 1 : 2;
    }
    // Declared after `line`, so its destructor, which removes the link, runs before the one of
    // `line`.
    sim::PtyLink link;
    if (!options.link.empty() && !link.create(options.link, line->path(), error))
        return inputError(error);

    std::printf("%s\n", line->path().c_str());
    // Standard output is fully buffered when it is a pipe, and run() returns only at the end:
    // without the flush a waiting script would not get the path.
    std::fflush(stdout);
    log->note(std::string(line->isPty() ? "pseudo-terminal " : "device ") + line->path() + " at " +
              options.line.describe() + (options.fast ? ", answering at once" : "") +
              "; state " + options.statePath);

    sim::Controller controller(state, options.faults, sim::timingFor(options.line, options.fast), *log);
    sim::Runner runner(*line, controller, state, options, *log);
    return runner.run();
}
