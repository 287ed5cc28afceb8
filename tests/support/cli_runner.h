// Shared by the command-line tests: the real build/ora run as a child process
// with arguments, in a temporary folder, its output and exit status caught;
// on pipes (as from a script or cron) or on a pseudo-terminal. Or the
// command line's own entry run in a child of the test on a test clock, for
// what takes long only by the clock.
#ifndef TESTS_CLI_RUNNER_H
#define TESTS_CLI_RUNNER_H

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <functional>
#include <utility>
#include <vector>

#include "cli/cli_main.h"
#include "file_contents.h"
#include "pty_child.h"
#include "temp_folder.h"
#include "test_places.h"
#include "test_clock.h"

namespace clirun {

namespace fs = std::filesystem;

using ::readFile;
using ::writeFile;

inline std::string buildDir() { return testBuildDir(); }

inline std::string oraPath() { return buildDir() + "/ora"; }

struct Outcome {
    int status = -1;     // exit status; 128 + signal when killed
    std::string out;     // standard output (on a terminal: all of it)
    std::string err;     // standard error
    bool timedOut = false;
};

struct Options {
    std::string dir;                                      // working folder
    std::vector<std::pair<std::string, std::string>> env; // set for the child
    std::string input;                                    // written to its standard input
    std::string stdoutFile;                               // standard output there, not to Outcome::out
    std::string stderrFile;                               // standard error there, not to Outcome::err
    int timeoutMs = 60000;
    long fileSizeLimit = -1;                              // bytes a file may grow to (soft limit), -1: as ours
    // Standard streams closed in the child (as `2>&-`), and streams on a
    // pipe whose reader has gone (as after `| head -c 100` has its fill).
    std::vector<int> closedStreams, brokenStreams;
};

inline Options inDir(const fs::path &dir)
{
    Options o;
    o.dir = dir.string();
    return o;
}

namespace detail {

// The child's folder, environment and limits as the options give them.
inline void prepareChild(const Options &o)
{
    if (!o.dir.empty() && chdir(o.dir.c_str()) != 0)
        _exit(126);
    // No test takes the machine's own serial ports, nor the user's mapping
    // of them, unless it says so.
    for (char n = '1'; n <= '4'; ++n)
        setenv((std::string("ORA_COM") + n).c_str(), (std::string("/nonexistent/com") + n).c_str(), 1);
    for (auto &[k, v] : o.env)
        setenv(k.c_str(), v.c_str(), 1);
    if (o.fileSizeLimit >= 0) {
        rlimit l;
        getrlimit(RLIMIT_FSIZE, &l);
        l.rlim_cur = rlim_t(o.fileSizeLimit);
        if (setrlimit(RLIMIT_FSIZE, &l) != 0)
            _exit(124);
    }
}

[[noreturn]] inline void execChild(const std::vector<std::string> &args, const Options &o)
{
    prepareChild(o);
    std::vector<char *> argv;
    std::string prog = oraPath();
    argv.push_back(prog.data());
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(prog.c_str(), argv.data());
    _exit(127);
}

inline int waitStatus(pid_t pid)
{
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

using Clock = std::chrono::steady_clock;

inline int msLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

} // namespace detail

// Runs child() with its standard streams on pipes; it never returns.
// watch(pid, outcome so far), when given, runs after each read: to act on
// what the child has written while it runs.
inline Outcome runOnPipes(const std::function<void()> &child, const Options &o,
                          const std::function<void(pid_t, const Outcome &)> &watch = {})
{
    int outP[2], errP[2], inP[2];
    if (pipe(outP) || pipe(errP) || pipe(inP))
        throw std::runtime_error("pipe failed");
    // What this process has yet to print must not come out of the child.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Stream `to` onto the pipe, or onto the file the options name for it.
        const auto streamTo = [](int to, int pipeEnd, const std::string &file) {
            dup2(pipeEnd, to);
            if (file.empty())
                return;
            const int fd = open(file.c_str(), O_WRONLY);
            if (fd < 0)
                _exit(125);
            dup2(fd, to);
            close(fd);
        };
        dup2(inP[0], 0);
        streamTo(1, outP[1], o.stdoutFile);
        streamTo(2, errP[1], o.stderrFile);
        for (int fd : {outP[0], outP[1], errP[0], errP[1], inP[0], inP[1]})
            close(fd);
        for (int fd : o.brokenStreams) {
            int gone[2];
            if (pipe(gone) != 0)
                _exit(125);
            close(gone[0]);
            dup2(gone[1], fd);
            close(gone[1]);
        }
        for (int fd : o.closedStreams)
            close(fd);
        // As a shell starts it: that this process ignores SIGPIPE (below)
        // is none of the child's business.
        signal(SIGPIPE, SIG_DFL);
        child();
        _exit(127);
    }
    close(outP[1]);
    close(errP[1]);
    close(inP[0]);
    signal(SIGPIPE, SIG_IGN);
    if (!o.input.empty())
        (void)!write(inP[1], o.input.data(), o.input.size());
    close(inP[1]);

    Outcome r;
    auto deadline = detail::Clock::now() + std::chrono::milliseconds(o.timeoutMs);
    pollfd fds[2] = {{outP[0], POLLIN, 0}, {errP[0], POLLIN, 0}};
    std::string *sinks[2] = {&r.out, &r.err};
    int open = 2;
    while (open > 0) {
        int n = poll(fds, 2, detail::msLeft(deadline));
        if (n == 0) {
            r.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !fds[i].revents)
                continue;
            char buf[4096];
            ssize_t got = read(fds[i].fd, buf, sizeof buf);
            if (got > 0) {
                sinks[i]->append(buf, std::size_t(got));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
        if (watch)
            watch(pid, r);
    }
    for (auto &f : fds)
        if (f.fd >= 0)
            close(f.fd);
    r.status = detail::waitStatus(pid);
    return r;
}

// Runs `ora ARGS...` with its standard streams on pipes.
inline Outcome runOra(const std::vector<std::string> &args, const Options &o = {})
{
    return runOnPipes([&] { detail::execChild(args, o); }, o);
}

// As runOra, but the command line's entry itself runs, in a child of this
// process, with every wait on a test clock: a time-out passes at once.
// prepare(clock) runs there first, to have the line's other end act at
// moments of that clock. Standard input is a pipe, as from a script.
inline Outcome runCliOnTestClock(const std::vector<std::string> &args, const Options &o = {},
                                 const std::function<void(TestClock &)> &prepare = {})
{
    return runOnPipes(
        [&] {
            detail::prepareChild(o);
            // As main() has it: a file-size limit fails a write, not the program.
            signal(SIGXFSZ, SIG_IGN);
            TestClock clock;
            if (prepare)
                prepare(clock);
            std::vector<std::string> words = {"ora"};
            words.insert(words.end(), args.begin(), args.end());
            std::vector<char *> argv;
            for (std::string &w : words)
                argv.push_back(w.data());
            argv.push_back(nullptr);
            const int status = cliMain(int(words.size()), argv.data());
            std::fflush(stdout);
            std::fflush(stderr);
            _exit(status);
        },
        o);
}

// Runs `ora ARGS...` on a pseudo-terminal (its standard input, output and
// error), as a technician at a terminal would; everything it writes lands in
// Outcome::out. `answer` is typed once the output shows `prompt`.
inline Outcome runOraOnTerminal(const std::vector<std::string> &args, const Options &o = {},
                            const std::string &prompt = {}, const std::string &answer = {})
{
    pty_child::Child c = pty_child::spawn([&](int) { detail::execChild(args, o); }, {});
    if (c.pid < 0)
        throw std::runtime_error("forkpty failed");

    Outcome r;
    bool answered = prompt.empty();
    // Until the terminal reports EIO: the child and its streams are gone.
    const bool ended = pty_child::pump(c, o.timeoutMs, [&] {
        if (!answered && c.out.find(prompt) != std::string::npos) {
            (void)!write(c.master, answer.data(), answer.size());
            answered = true;
        }
        return c.master < 0;
    });
    if (!ended) {
        r.timedOut = true;
        kill(c.pid, SIGKILL);
    }
    for (int fd : {c.master, c.report, c.err})
        if (fd >= 0)
            close(fd);
    r.out = c.out;
    r.status = detail::waitStatus(c.pid);
    return r;
}

} // namespace clirun

#endif
