// The controller simulator build/ora-sim as a child process on a pseudo-
// terminal of its own, with its state and exchange log in a folder; or run
// to its end, for what makes it stop at once.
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

#include "temp_folder.h"

// The path of ora-sim, in the build (test_places.h).
std::string simBinary();

class SimProcess {
public:
    // The names in the folder of its state file and log, and of the file
    // its standard error goes to (none: to this process's).
    struct Files {
        std::string state = "sim.state";
        std::string log = "sim.log";
        std::string errors;
    };

    explicit SimProcess(const TempFolder &dir) : SimProcess(dir, Files()) {}
    SimProcess(const TempFolder &dir, Files files);
    ~SimProcess() { stop(); }
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    std::string statePath() const { return dir_ / files_.state; }
    std::string logPath() const { return dir_ / files_.log; }

    // Starts the simulator with its state, its log and these switches;
    // empty on success, else why not.
    std::string start(const std::vector<std::string> &switches);

    // Ends it (SIGTERM, SIGKILL when that does not do); its exit status, -1
    // when it was killed or was not running.
    int stop();
    // Waits up to ms for it to end by itself (as after a dropped line);
    // its exit status, -1 when it did not (it is killed then).
    int waitForExit(int ms = 10000);
    // Waits up to ms for it to end by itself; true when it has.
    bool ended(int ms);

    const std::string &pty() const { return pty_; }
    pid_t pid() const { return pid_; }

    // The log once every line of the exchange so far is in it. The
    // simulator writes its log in the background and, asked with SIGUSR1,
    // logs a mark once it is at rest; this waits up to 10 s for that mark
    // (a stopped simulator has written everything).
    std::string log() const;
    // The log as the disk has it now, for a wait on a line.
    std::string logSoFar() const { return readFile(logPath()); }

    // Waits up to ms for the log to hold text. The simulator writes a "tx"
    // line once the answer's last byte is out, so the program may hold the
    // answer before its line is there; an incomplete frame is logged only
    // after the silence that ends it.
    bool waitForLog(const std::string &text, int ms = 10000) const;

    // Waits up to ms for condition (on what the log holds) to come true.
    static bool waitFor(const std::function<bool()> &condition, int ms = 10000);

    // The bytes of every line the simulator logged in direction "rx" or
    // "tx", as "0D" or "02 01 08 ...", in order.
    std::vector<std::string> frames(const std::string &direction) const;
    std::vector<std::string> received() const { return frames("rx"); }

    static std::string readFile(const std::string &path);

private:
    // Waits up to ms for the child to end; its exit status once it has.
    void reap(int ms);

    const TempFolder &dir_;
    Files files_;
    pid_t pid_ = -1;
    int status_ = -1;
    std::string pty_;
};

// ora-sim run with these arguments alone until it ends, which they must
// make it do at once: its exit status (-1 when it did not end within 10 s or
// was killed), its standard output, and its standard error, kept in the file
// "stderr" of dir.
struct SimRun {
    int status = -1;
    std::string out, err;
};
SimRun runSimToEnd(const TempFolder &dir, const std::vector<std::string> &args);

#endif
