// A test's work done in a child process: what the child reports back over a
// pipe and how it ended, for what must not touch the test itself (another
// user, a file-size limit, a second holder of a line).
#pragma once

#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>

struct ChildOutcome {
    int status;         // the exit status, 128 + the signal when killed
    std::string report; // what the child wrote to its report descriptor
};

// Runs body(reportFd) in a child; its return value is the child's exit status.
ChildOutcome runInChild(const std::function<int(int reportFd)> &body);

// body in a child that may write files of at most `limit` bytes; a write
// beyond fails (EFBIG), SIGXFSZ ignored as the programs do. 99: the limit
// could not be set.
int runUnderFileSizeLimit(rlim_t limit, const std::function<int()> &body);

// The exit status of pid, 128 + the signal when killed.
int waitExit(pid_t pid);
