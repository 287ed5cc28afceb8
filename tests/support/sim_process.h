// The controller simulator build/ora-sim as a child process on a pseudo-
// terminal of its own, with its state and exchange log in a folder, and the
// driver's COM2 pointed at it.
#ifndef TESTS_SIM_PROCESS_H
#define TESTS_SIM_PROCESS_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "link/serial_port.h"

// A folder in the temporary folder (TMPDIR, else /tmp), removed with
// everything in it.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ora-transfer-XXXXXX").string();
        if (mkdtemp(tmpl.data()))
            path_ = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string simBinary()
{
    const char *dir = std::getenv("ORA_BUILD_DIR");
    return std::string(dir ? dir : ".") + "/ora-sim";
}

class SimProcess {
public:
    explicit SimProcess(const TempDir &dir) : dir_(dir) {}
    ~SimProcess() { stop(); }
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    std::string statePath() const { return dir_.file("sim.state"); }
    std::string logPath() const { return dir_.file("sim.log"); }

    // Starts the simulator with these switches; empty on success, else why not.
    std::string start(const std::vector<std::string> &switches)
    {
        stop();
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return "pipe";
        std::vector<std::string> args = {simBinary(), "--state", statePath(), "--log", logPath()};
        args.insert(args.end(), switches.begin(), switches.end());
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            const int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, 0);
            std::vector<char *> argv;
            for (std::string &a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        if (pid_ < 0) {
            close(out[0]);
            return "fork";
        }
        // Its first line is the path of the pseudo-terminal.
        std::string line;
        for (;;) {
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0)
                break;
            char c;
            if (read(out[0], &c, 1) != 1 || c == '\n')
                break;
            line += c;
        }
        close(out[0]);
        if (line.empty()) {
            stop();
            return "ora-sim printed no pseudo-terminal: " + readFile(logPath());
        }
        pty_ = line;
        return "";
    }

    // Points COM2 at the simulator and programs it: speed index (4 = 9600),
    // format index (0 = 8 bits, 1 stop bit, no parity).
    void attach(int speed = 4, int fmt = 0)
    {
        setenv("ORA_COM2", pty_.c_str(), 1);
        port(1);
        sebes(speed);
        format(fmt);
        setmodem();
    }

    void stop()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        reap(5000);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            reap(5000);
        }
        pid_ = -1;
    }

    // Waits up to ms for the simulator to end by itself (as after a dropped line).
    bool ended(int ms)
    {
        reap(ms);
        return pid_ <= 0;
    }

    const std::string &pty() const { return pty_; }
    pid_t pid() const { return pid_; }

    std::string log() const { return readFile(logPath()); }

    // Waits up to ms for the log to hold text. The simulator writes a "tx"
    // line once the answer's last byte is out, so the program may hold the
    // answer before its line is there; an incomplete frame is logged only
    // after the silence that ends it.
    bool waitForLog(const std::string &text, int ms = 10000) const
    {
        return waitFor([&] { return log().find(text) != std::string::npos; }, ms);
    }

    // Waits up to ms for condition (on what the log holds) to come true.
    static bool waitFor(const std::function<bool()> &condition, int ms = 10000)
    {
        for (int waited = 0;; waited += 10) {
            if (condition())
                return true;
            if (waited >= ms)
                return false;
            poll(nullptr, 0, 10);
        }
    }

    // The bytes of every line the simulator logged in direction "rx" or
    // "tx", as "0D" or "02 01 08 ...", in order.
    std::vector<std::string> frames(const std::string &direction) const
    {
        std::vector<std::string> out;
        std::istringstream in(log());
        std::string line;
        while (std::getline(in, line)) {
            const auto sp = line.find(' ');
            if (sp == std::string::npos || line.compare(sp + 1, direction.size() + 1, direction + " ") != 0)
                continue;
            const auto bar = line.find(" |", sp);
            const auto from = sp + 1 + direction.size() + 1;
            if (bar != std::string::npos && bar > from)
                out.push_back(line.substr(from, bar - from));
        }
        return out;
    }
    std::vector<std::string> received() const { return frames("rx"); }

    static std::string readFile(const std::string &path)
    {
        std::ifstream f(path, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

private:
    void reap(int ms)
    {
        for (int waited = 0; pid_ > 0; waited += 10) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            if (waited >= ms)
                return;
            poll(nullptr, 0, 10);
        }
    }

    const TempDir &dir_;
    pid_t pid_ = -1;
    std::string pty_;
};

#endif
