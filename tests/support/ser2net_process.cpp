/*
 * Runs a ser2net process that offers a serial device on a loopback TCP port. start() ends any
 * earlier process, writes a configuration into dir_, forks and execs the program, and returns an
 * empty string once the port is listening, otherwise the reason. stop() asks the process to end
 * and falls back on kill(); both reap it and reset pid_, which marks whether there is a process to
 * end.
 */
#include "ser2net_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "file_contents.h"

namespace {

std::string binary()
{
    for (const char *p : {"/usr/sbin/ser2net", "/usr/bin/ser2net", "/usr/local/sbin/ser2net"})
        if (access(p, X_OK) == 0)
            return p;
    return "";
}

} // namespace

int freeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname() then reads back. The socket
    // is closed before returning so that ser2net can bind the number; 0 means failure.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

bool waitForListener(int port, int ms)
{
    char local[32];
    std::snprintf(local, sizeof local, "0100007F:%04X", unsigned(port));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        std::istringstream table(readFile("/proc/net/tcp"));
        std::string line;
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, address, remote, state;
            fields >> slot >> address >> remote >> state;
            // State 0A is a listening socket. Reading the table makes no connection to the
            // listener, and the heading row cannot match.
            if (address == local && state == "0A")
                return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        poll(nullptr, 0, 20);
    }
}

std::string Ser2netProcess::unavailable()
{
    if (binary().empty())
        return "ser2net is not installed (Debian's package ser2net; make test installs it)";
    return "";
}

std::string Ser2netProcess::start(Accepter accepter, const std::string &device, const std::string &lineSettings,
                                  bool charDelay, int port)
{
    stop();
    if (const std::string why = unavailable(); !why.empty())
        return why;
    accepter_ = accepter;
    port_ = port ? port : freeLoopbackPort();
    if (!port_)
        return "no free port on 127.0.0.1";
    const std::string config = dir_ / "ser2net.yaml";
    {
        std::ofstream f(config);
        f << "connection: &line\n"
          << "  accepter: " << (accepter == Accepter::rfc2217 ? "telnet(rfc2217),tcp," : "tcp,") << "127.0.0.1,"
          << port_ << "\n"
          << "  connector: serialdev," << device << (lineSettings.empty() ? "" : "," + lineSettings) << ",local\n";
        if (!charDelay)
            f << "  options:\n    chardelay: false\n";
    }
    const std::string pidFile = dir_ / "ser2net.pid";
    const std::string out = dir_ / "ser2net.out";
    const std::string program = binary();
    pid_ = fork();
    if (pid_ == 0) {
        const int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, 0);
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        // In the foreground, no UUCP lock files (they need /var/lock).
        execl(program.c_str(), program.c_str(), "-n", "-u", "-c", config.c_str(), "-P", pidFile.c_str(),
              static_cast<char *>(nullptr));
        _exit(127);
    }
    if (pid_ < 0)
        return "fork";
    // A child that exits early, for instance with 127 after a failed exec, does not shorten this
    // wait. stop() then reaps it before its output is read for the message.
    if (!waitForListener(port_, 10000)) {
        stop();
        return "ser2net did not listen on 127.0.0.1:" + std::to_string(port_) + ": " + output();
    }
    return "";
}

void Ser2netProcess::kill()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void Ser2netProcess::stop()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    // 250 rounds of 20 ms give the process about five seconds to exit on SIGTERM before kill()
    // forces it.
    for (int i = 0; i < 250; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        poll(nullptr, 0, 20);
    }
    kill();
}

std::string Ser2netProcess::url() const
{
    return std::string(accepter_ == Accepter::rfc2217 ? "rfc2217://" : "tcp://") + "127.0.0.1:" + std::to_string(port_);
}

std::string Ser2netProcess::output() const
{
    return readFile(dir_ / "ser2net.out");
}
