/*
 * Forks a child that opens the device as its standard input and becomes `sleep`, while the parent
 * listens on a pipe. A failed step in the child writes its reason there; a successful exec closes
 * the pipe with nothing written. The constructor thus returns with the outcome known, and end()
 * terminates and reaps the child.
 */
#include "device_holder.h"

#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

DeviceHolder::DeviceHolder(const std::string &device, bool exclusive)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error_ = "pipe failed";
        return;
    }
    pid_ = fork();
    if (pid_ < 0) {
        error_ = "fork failed";
        close(report[0]);
        close(report[1]);
        return;
    }
    if (pid_ == 0) {
        // The report pipe closes on exec: its end is the sign that the
        // program runs; anything written on it is why not.
        close(report[0]);
        auto failed = [&](const char *what) {
            const std::string why = std::string(what) + ": " + std::strerror(errno);
            ssize_t w = write(report[1], why.data(), why.size());
            (void)w;
            _exit(127);
        };
        const int fd = open(device.c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0)
            failed("cannot open the device");
        if (exclusive && ioctl(fd, TIOCEXCL) != 0)
            failed("cannot set exclusive mode");
        if (dup2(fd, 0) != 0)
            failed("dup2");
        execlp("sleep", "sleep", "300", static_cast<char *>(nullptr));
        failed("cannot start sleep");
    }
    // The parent's own write end must go first, or read() would never see end of file after the
    // exec.
    close(report[1]);
    char buf[256];
    for (;;) {
        pollfd p{report[0], POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0) {
            error_ = "the holder did not start";
            break;
        }
        const ssize_t n = read(report[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n > 0)
            error_.append(buf, std::size_t(n));
        else
            break;
    }
    close(report[0]);
    if (!error_.empty())
        end();
}

void DeviceHolder::end()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    waitExit(pid_);
    // Makes a second call, such as the destructor's, do nothing, so no signal goes to a pid that
    // has been reaped.
    pid_ = -1;
}
