/*
 * Runs a test's work in a forked child and reads its report to end of file before reaping it,
 * since waiting first could deadlock on a full pipe. The file-size variant sets its limit inside
 * the child and keeps only the status.
 */
#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

int waitExit(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ChildOutcome runInChild(const std::function<int(int reportFd)> &body)
{
    int report[2];
    if (pipe(report) != 0)
        return {-1, "pipe failed"};
    const pid_t pid = fork();
    if (pid < 0) {
        close(report[0]);
        close(report[1]);
        return {-1, "fork failed"};
    }
    if (pid == 0) {
        close(report[0]);
        // _exit skips stdio flushing, so output buffered before the fork is not printed twice.
        _exit(body(report[1]));
    }
    // With this end still open here, the read loop would never see end of file.
    close(report[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR);)
        if (n > 0)
            text.append(buf, std::size_t(n));
    close(report[0]);
    return {waitExit(pid), text};
}

int runUnderFileSizeLimit(rlim_t limit, const std::function<int()> &body)
{
    return runInChild([&](int) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit l;
        getrlimit(RLIMIT_FSIZE, &l);
        // Only the soft limit changes; a value above the hard limit makes setrlimit fail, giving
        // 99.
        l.rlim_cur = limit;
        if (setrlimit(RLIMIT_FSIZE, &l) != 0)
            return 99;
        return body();
    }).status;
}
