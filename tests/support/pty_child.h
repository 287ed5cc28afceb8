// A child process on a new pseudo-terminal: the child runs a body (the real
// terminal driver, or a program it starts), the parent plays the terminal,
// reads what arrives on it and what the child reports on a pipe.
#ifndef TESTS_PTY_CHILD_H
#define TESTS_PTY_CHILD_H

#include <gtest/gtest.h>

#include <errno.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pty_child {

struct Child {
    pid_t pid = -1;
    int master = -1, report = -1, err = -1;   // err: the child's stderr, when captured
    std::string out, reports, errors;
};

// Environment of the child: name and value, a null value unsets it.
using Env = std::vector<std::pair<const char *, const char *>>;

void say(int fd, const std::string &s);

// Runs body in a child on a cols x rows pseudo-terminal; it ends with
// exit(0) unless body ends it otherwise. body gets the fd of the report
// pipe, which a program it starts does not inherit. The child has no
// COLORTERM and no NO_COLOR unless env sets them.
Child spawn(const std::function<void(int)> &body, const Env &env, bool captureStderr = false, int cols = 80,
            int rows = 25);

// Reads every channel until done() holds or ms have passed.
bool pump(Child &c, int ms, const std::function<bool()> &done);

bool waitReport(Child &c, const std::string &needle, int ms = 3000);

void send(Child &c, const std::string &bytes);

// Reads until the child is gone; returns its wait status.
int finish(Child &c, int ms = 5000);

} // namespace pty_child

#endif
