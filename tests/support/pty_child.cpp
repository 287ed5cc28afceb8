/*
 * Runs a test body in a forked child on a pseudo-terminal and gathers what it writes. spawn sets
 * up the terminal and pipes and fills a Child; pump is the one reader, appending what arrives on
 * its open descriptors to its strings and setting a descriptor to -1 once that channel ends.
 * waitReport and finish call pump with their own conditions, and finish then reaps the process, so
 * it comes last.
 */
#include "pty_child.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace pty_child {

void say(int fd, const std::string &s)
{
    ssize_t r = write(fd, s.data(), s.size());
    (void)r;
}

Child spawn(const std::function<void(int)> &body, const Env &env, bool captureStderr, int cols, int rows)
{
    int rep[2], errp[2] = {-1, -1};
    EXPECT_EQ(pipe2(rep, O_CLOEXEC), 0);
    if (captureStderr) {
        EXPECT_EQ(pipe2(errp, O_CLOEXEC), 0);
    }
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    Child c;
    c.pid = forkpty(&c.master, nullptr, nullptr, &ws);
    if (c.pid == 0) {
        close(rep[0]);
        if (captureStderr) {
            close(errp[0]);
            dup2(errp[1], STDERR_FILENO);
            close(errp[1]);
        }
        unsetenv("COLORTERM");
        unsetenv("NO_COLOR");
        for (const auto &[name, value] : env) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        body(rep[1]);
        // exit, unlike _exit, still runs the atexit handlers and flushes stdio in the child.
        std::exit(0);
    }
    // If the parent kept this write end, the report pipe would never reach end of file and finish
    // would wait out its whole time.
    close(rep[1]);
    c.report = rep[0];
    if (captureStderr) {
        close(errp[1]);
        c.err = errp[0];
    }
    return c;
}

bool pump(Child &c, int ms, const std::function<bool()> &done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (done())
            return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd fds[3];
        int *which[3];
        std::string *into[3];
        int n = 0;
        for (auto [fd, s] : {std::pair{&c.master, &c.out}, std::pair{&c.report, &c.reports},
                             std::pair{&c.err, &c.errors}})
            if (*fd >= 0) {
                fds[n] = {*fd, POLLIN, 0};
                which[n] = fd;
                into[n] = s;
                ++n;
            }
        // With every channel closed nothing more can arrive, so the answer is settled before the
        // time is up.
        if (n == 0)
            return done();
        if (poll(fds, nfds_t(n), int(left)) <= 0)
            continue;
        for (int i = 0; i < n; ++i) {
            // POLLHUP and POLLERR count too, so the read that discovers the end of a channel is
            // made.
            if (!fds[i].revents)
                continue;
            char buf[4096];
            ssize_t r = read(*which[i], buf, sizeof buf);
            if (r > 0) {
                into[i]->append(buf, std::size_t(r));
            } else if (r == 0 || errno != EINTR) {
                close(*which[i]);   // the terminal reports EIO once the child is gone
                *which[i] = -1;
            }
        }
    }
}

bool waitReport(Child &c, const std::string &needle, int ms)
{
    return pump(c, ms, [&] { return c.reports.find(needle) != std::string::npos; });
}

void send(Child &c, const std::string &bytes)
{
    ASSERT_EQ(write(c.master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
}

int finish(Child &c, int ms)
{
    pump(c, ms, [&] { return c.master < 0 && c.report < 0 && c.err < 0; });
    int status = 0;
    pollfd none{-1, 0, 0};
    // With no descriptors poll is a plain sleep: 5000 ms gives 500 tries 10 ms apart, on top of
    // the time pump took.
    for (int i = 0; i < ms / 10; ++i) {
        if (waitpid(c.pid, &status, WNOHANG) == c.pid)
            return status;
        poll(&none, 0, 10);
    }
    kill(c.pid, SIGKILL);
    waitpid(c.pid, &status, 0);
    ADD_FAILURE() << "child did not end";
    return status;
}

} // namespace pty_child
