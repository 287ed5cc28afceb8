/*
 * Runs the simulator as a child and reads back what it prints and logs. A SimProcess is started,
 * gives its pseudo-terminal's path on its first output line, and is then watched through its log
 * file, which is read afresh at each look. pid_ says whether there is a child still to be reaped:
 * it is above 0 from start() until reap() or waitForExit() sets it back to -1, and status_ keeps
 * the exit status after that. runSimToEnd() shares only the spawning and collects the whole output
 * instead.
 */
#include "sim_process.h"

#include "test_places.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, since poll() takes a negative timeout as a wait without limit.
int msLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// ora-sim with args, its standard input on /dev/null, its standard output
// on the pipe's write end, its standard error to errors (none: ours).
pid_t spawnSim(const std::vector<std::string> &args, int out, const std::string &errors)
{
    std::vector<std::string> words = {simBinary()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // These pointers go into the strings of words, so words must not change from here until
    // execv().
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    const int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    // The pipe's own descriptors are close-on-exec; the copy dup2() makes is not, so only
    // descriptor 1 carries the pipe into the simulator.
    dup2(out, 1);
    if (!errors.empty()) {
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
    }
    execv(argv[0], argv.data());
    // Reached only when execv() failed. _exit() leaves out the exit handlers and the buffered
    // output copied from the parent.
    _exit(127);
}

int exitStatus(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::string simBinary()
{
    return testBuildDir() + "/ora-sim";
}

SimProcess::SimProcess(const TempFolder &dir, Files files) : dir_(dir), files_(std::move(files)) {}

std::string SimProcess::start(const std::vector<std::string> &switches)
{
    stop();
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return "pipe";
    std::vector<std::string> args = {"--state", statePath(), "--log", logPath()};
    args.insert(args.end(), switches.begin(), switches.end());
    pid_ = spawnSim(args, out[1], files_.errors.empty() ? "" : dir_ / files_.errors);
    status_ = -1;
    // With this copy left open, a child that ends without printing would give no end of file, and
    // the loop below would wait its full 10 s.
    close(out[1]);
    if (pid_ < 0) {
        close(out[0]);
        return "fork";
    }
    // Its first line is the path of the pseudo-terminal.
    std::string line;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, msLeft(deadline)) <= 0)
            break;
        char c;
        if (read(out[0], &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    close(out[0]);
    pty_ = line;
    if (line.empty()) {
        // Also makes log() below a plain read of the file, as there is no child left to ask for a
        // mark.
        stop();
        return "ora-sim printed no pseudo-terminal: " + log();
    }
    return "";
}

int SimProcess::stop()
{
    if (pid_ <= 0)
        return -1;
    kill(pid_, SIGTERM);
    return waitForExit();
}

int SimProcess::waitForExit(int ms)
{
    // Already reaped, perhaps by ended(): the status kept then is still the answer, whereas stop()
    // gives -1 here.
    if (pid_ <= 0)
        return status_;
    reap(ms);
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        reap(10000);
        pid_ = -1;
        status_ = -1;
    }
    return status_;
}

bool SimProcess::ended(int ms)
{
    reap(ms);
    return pid_ <= 0;
}

void SimProcess::reap(int ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (pid_ > 0) {
        int status = 0;
        // WNOHANG keeps the wait within ms, and even ms = 0 looks once. After this the pid is no
        // longer the child's, so it is forgotten at once.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            status_ = exitStatus(status);
            return;
        }
        if (Clock::now() >= deadline)
            return;
        poll(nullptr, 0, 10);
    }
}

std::string SimProcess::log() const
{
    // Marks of earlier calls stay in the log, so they are counted: with two there already, log()
    // waits for a third.
    const auto marks = [this] {
        const std::string text = logSoFar();
        std::size_t n = 0;
        for (auto at = text.find(" -- | log mark "); at != std::string::npos;
             at = text.find(" -- | log mark ", at + 1))
            ++n;
        return n;
    };
    // Ended but not yet reaped: it wrote everything before it ended.
    const auto ended = [this] {
        // The line starts like "123 (ora-sim) S"; Z is a child that has ended but is not reaped. A
        // file that cannot be read counts as ended too.
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string pid, name, state;
        return !(stat >> pid >> name >> state) || state == "Z";
    };
    if (pid_ > 0 && !ended()) {
        const std::size_t before = marks();
        if (kill(pid_, SIGUSR1) == 0)
            waitFor([&] { return marks() > before || ended(); }, 10000);
    }
    return logSoFar();
}

bool SimProcess::waitForLog(const std::string &text, int ms) const
{
    return waitFor([&] { return logSoFar().find(text) != std::string::npos; }, ms);
}

bool SimProcess::waitFor(const std::function<bool()> &condition, int ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Looked at before the deadline, so a condition that holds is seen even with ms = 0.
        if (condition())
            return true;
        if (Clock::now() >= deadline)
            return false;
        poll(nullptr, 0, 10);
    }
}

std::vector<std::string> SimProcess::frames(const std::string &direction) const
{
    std::vector<std::string> out;
    std::istringstream in(log());
    std::string line;
    while (std::getline(in, line)) {
        const auto sp = line.find(' ');
        if (sp == std::string::npos || line.compare(sp + 1, direction.size() + 1, direction + " ") != 0)
            continue;
        const auto bar = line.find(" |", sp);
        // In "5 rx 0D | x" the blank is at 1, the bytes start at 5 and the bar's blank is at 7,
        // which gives "0D". A line without bytes has bar below from and is left out.
        const auto from = sp + 1 + direction.size() + 1;
        if (bar != std::string::npos && bar > from)
            out.push_back(line.substr(from, bar - from));
    }
    return out;
}

std::string SimProcess::readFile(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

SimRun runSimToEnd(const TempFolder &dir, const std::vector<std::string> &args)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = spawnSim(args, out[1], dir / "stderr");
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return {};
    }
    SimRun r;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    bool ended = false;
    while (Clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, msLeft(deadline)) <= 0)
            continue;
        char buffer[512];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        // End of file comes once no process holds the write end, which is taken as the simulator's
        // end.
        if (n <= 0) {
            ended = true;
            break;
        }
        r.out.append(buffer, std::size_t(n));
    }
    close(out[0]);
    // Without this the waitpid() below could block for as long as the simulator runs.
    if (!ended)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = ended ? exitStatus(status) : -1;
    r.err = SimProcess::readFile(dir / "stderr");
    return r;
}
