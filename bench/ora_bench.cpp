// ora_bench PROGRAM [IDLE_SECONDS]: runs the real program on a pseudo-terminal
// of 80x25, as a terminal would, and measures what a user pays for it:
// start-up time to the first screen and to the full one, CPU while idle with the clock
// ticking, how often it wakes then, bytes sent to the terminal per clock tick,
// resident memory. At rest its COM2 is on the simulator (ora-sim beside
// PROGRAM), as in use. Prints one row a figure: name, value, note, separated
// by tabs.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0, Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(t - t0).count();
}

// The line the program shows once its first screen is up (the information
// box's button), in UTF-8.
const char firstScreenMark[] = "Tov\xC3\xA1" "bb";

struct Run {
    pid_t pid = -1;
    int master = -1;
    Clock::time_point started;
};

// The simulator beside the program, on a pseudo-terminal of its own: its
// pid and the path to point COM2 at; pid -1 when there is none.
struct Sim {
    pid_t pid = -1;
    std::string pty;
};

Sim startSim(const std::string &program)
{
    Sim s;
    const std::string dir = program.substr(0, program.rfind('/') + 1);
    const std::string sim = dir + "ora-sim";
    if (access(sim.c_str(), X_OK) != 0)
        return s;
    int out[2];
    if (pipe(out) != 0)
        return s;
    s.pid = fork();
    if (s.pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 2);
        execl(sim.c_str(), sim.c_str(), "--state", "ora-sim.state", "--log", "ora-sim.log",
              static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    // Its first line is the pseudo-terminal's path.
    for (char c;;) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0 || read(out[0], &c, 1) != 1 || c == '\n')
            break;
        s.pty += c;
    }
    close(out[0]);
    return s;
}

void stopSim(Sim &s)
{
    if (s.pid <= 0)
        return;
    kill(s.pid, SIGTERM);
    int status;
    waitpid(s.pid, &status, 0);
    s.pid = -1;
}

Run start(const char *program, const std::string &com2 = "")
{
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    Run r;
    r.started = Clock::now();
    r.pid = forkpty(&r.master, nullptr, nullptr, &ws);
    if (r.pid < 0) {
        std::perror("forkpty");
        std::exit(1);
    }
    if (r.pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("NO_COLOR");
        unsetenv("COLORTERM");
        if (!com2.empty())
            setenv("ORA_COM2", com2.c_str(), 1);
        execl(program, program, static_cast<char *>(nullptr));
        std::perror(program);
        _exit(127);
    }
    return r;
}

void stop(Run &r)
{
    kill(r.pid, SIGTERM);
    // Keep reading, so a program restoring the terminal is never stuck writing.
    char buf[4096];
    for (;;) {
        pollfd p{r.master, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0 || read(r.master, buf, sizeof buf) <= 0)
            break;
    }
    int status;
    waitpid(r.pid, &status, 0);
    close(r.master);
}

// Reads what arrives for at most ms; calls got(bytes, when) for each read.
// Returns false when the terminal closed.
template <class F>
bool readFor(Run &r, double ms, F got)
{
    const Clock::time_point end = Clock::now() + std::chrono::microseconds(long(ms * 1000));
    char buf[65536];
    for (;;) {
        double left = msSince(Clock::now(), end);
        if (left <= 0)
            return true;
        pollfd p{r.master, POLLIN, 0};
        int n = poll(&p, 1, int(left) + 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            continue;
        ssize_t k = read(r.master, buf, sizeof buf);
        if (k <= 0)
            return false;
        if (!got(std::string(buf, std::size_t(k)), Clock::now()))
            return true;
    }
}

struct Startup {
    double firstMs;   // the first screen: its mark is there, then a pause of 20 ms
    double fullMs;    // all of it: then nothing for quietMs (the clock has come)
};

Startup startup(Run &r, double quietMs = 300)
{
    std::string out;
    Clock::time_point last = r.started;
    bool marked = false;
    double firstMs = -1;
    const double limitMs = 10000;
    while (msSince(r.started, Clock::now()) < limitMs) {
        bool quiet = true;
        bool open = readFor(r, marked ? 20 : 50, [&](const std::string &s, Clock::time_point t) {
            out += s;
            last = t;
            quiet = false;
            marked = marked || out.find(firstScreenMark) != std::string::npos;
            return false;   // one read at a time
        });
        if (!open)
            break;
        if (!marked || !quiet)
            continue;
        if (firstMs < 0)
            firstMs = msSince(r.started, last);
        bool more = false;
        readFor(r, quietMs - 20, [&](const std::string &s, Clock::time_point t) {
            out += s;
            last = t;
            more = true;
            return false;
        });
        if (!more)
            return {firstMs, msSince(r.started, last)};
    }
    std::fprintf(stderr, "ora_bench: no first screen within %.0f ms\n", limitMs);
    std::exit(1);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long cpuTicks(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

long statusField(pid_t pid, const char *key)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::strlen(key) + 1);
    return -1;
}

void row(const char *name, const std::string &value, const std::string &note)
{
    std::printf("%s\t%s\t%s\n", name, value.c_str(), note.c_str());
}

std::string fixed(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: ora_bench PROGRAM [IDLE_SECONDS]\n");
        return 2;
    }
    const char *program = argv[1];
    const double idleS = argc == 3 ? std::atof(argv[2]) : 10;
    if (idleS <= 0) {
        std::fprintf(stderr, "ora_bench: IDLE_SECONDS must be positive\n");
        return 2;
    }

    const int runs = 5;
    std::vector<double> first, full;
    for (int i = 0; i < runs; ++i) {
        Run r = start(program);
        Startup st = startup(r);
        first.push_back(st.firstMs);
        full.push_back(st.fullMs);
        stop(r);
    }
    row("start-up to the first screen", fixed(median(first), 1) + " ms",
        "median of " + std::to_string(runs) + ", 80x25, the information box drawn");
    row("start-up to the full screen", fixed(median(full), 1) + " ms",
        "median of " + std::to_string(runs) + ", the clock in the menu line drawn too");

    // At rest with the information box open: the clock ticks once a second.
    Sim sim = startSim(program);
    Run r = start(program, sim.pty);
    startup(r);
    readFor(r, 1500, [](const std::string &, Clock::time_point) { return true; });
    long ticks0 = cpuTicks(r.pid);
    long switches0 = statusField(r.pid, "voluntary_ctxt_switches:");
    Clock::time_point t0 = Clock::now();
    std::size_t bytes = 0;
    int bursts = 0;
    Clock::time_point lastByte = t0 - std::chrono::seconds(1);
    readFor(r, idleS * 1000, [&](const std::string &s, Clock::time_point t) {
        // A burst: what comes after a pause of at least 200 ms, one clock tick.
        if (msSince(lastByte, t) >= 200)
            ++bursts;
        lastByte = t;
        bytes += s.size();
        return true;
    });
    double wallMs = msSince(t0, Clock::now());
    long ticks1 = cpuTicks(r.pid);
    long switches1 = statusField(r.pid, "voluntary_ctxt_switches:");
    long rss = statusField(r.pid, "VmRSS:"), hwm = statusField(r.pid, "VmHWM:");
    stop(r);
    stopSim(sim);

    double cpuMs = double(ticks1 - ticks0) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    row("CPU at rest, clock ticking", fixed(100.0 * cpuMs / wallMs, 2) + " % of a core",
        fixed(cpuMs, 0) + " ms in " + fixed(wallMs / 1000, 1) + " s");
    // Each time the program sleeps and is woken it gives up the processor:
    // one voluntary context switch a wake-up.
    const long wakeUps = switches1 - switches0;
    row("wake-ups per second at rest, clock ticking",
        switches0 < 0 || switches1 < 0 ? std::string("-") : fixed(double(wakeUps) * 1000.0 / wallMs, 1),
        std::to_string(wakeUps) + " voluntary context switches in " + fixed(wallMs / 1000, 1) + " s" +
            (sim.pty.empty() ? ", no simulator on COM2" : ", COM2 on ora-sim"));
    row("bytes to the terminal per clock tick",
        bursts ? fixed(double(bytes) / bursts, 1) : std::string("-"),
        std::to_string(bytes) + " bytes in " + std::to_string(bursts) + " updates over " +
            fixed(wallMs / 1000, 1) + " s");
    row("resident memory", std::to_string(rss) + " KiB", "peak " + std::to_string(hwm) + " KiB");
    return 0;
}
