// Debian's ser2net as a child process: a serial device server on a free
// port of this machine's loopback, its line a pseudo-terminal (the
// simulator's), configured by a YAML file in the test's folder.
#ifndef TESTS_SER2NET_PROCESS_H
#define TESTS_SER2NET_PROCESS_H

#include <sys/types.h>

#include <string>

#include "temp_folder.h"

class Ser2netProcess {
public:
    enum class Accepter { rfc2217, raw };

    explicit Ser2netProcess(const TempFolder &dir) : dir_(dir) {}
    ~Ser2netProcess() { stop(); }
    Ser2netProcess(const Ser2netProcess &) = delete;
    Ser2netProcess &operator=(const Ser2netProcess &) = delete;

    // Why ser2net cannot run here, "" when it can.
    static std::string unavailable();

    // Starts it with the accepter on a free port and a serialdev connector
    // on device, at lineSettings ("4800e82") where given (what a raw port's
    // line runs at); "" once it listens, else why not. Without charDelay it
    // passes on what the line brings at once, not after two bytes' time of
    // quiet (its default). On port where given (a server started again).
    std::string start(Accepter accepter, const std::string &device, const std::string &lineSettings = "",
                      bool charDelay = true, int port = 0);
    // Ends it at once (SIGKILL): the server goes away mid-exchange.
    void kill();
    void stop();

    int port() const { return port_; }
    // rfc2217://127.0.0.1:PORT or tcp://127.0.0.1:PORT.
    std::string url() const;
    std::string output() const;

private:
    const TempFolder &dir_;
    Accepter accepter_ = Accepter::rfc2217;
    pid_t pid_ = -1;
    int port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on now.
int freeLoopbackPort();
// Waits up to ms for a socket to listen on 127.0.0.1:port, by the kernel's
// table, without connecting to it.
bool waitForListener(int port, int ms);

#endif
