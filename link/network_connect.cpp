#include "link/network_connect.h"

#include "os/clock.h"
#include "platform/keyboard.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <time.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// One address: connected (fd), in progress (fd, EINPROGRESS) or failed (-1, errno).
int startConnect(const addrinfo *a, int &error)
{
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
        error = 0;
        return fd;
    }
    error = errno;
    if (error == EINPROGRESS)
        return fd;
    close(fd);
    return -1;
}

// CLOCK_MONOTONIC, read directly: the helper may outlive the program's
// static objects (the clocks among them) when the program ends first.
std::int64_t monotonicNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The outcome of a connection in progress, waited for up to deadline on
// the monotonic clock: the helper's wait is real time, whatever a test
// installs.
int finishConnect(int fd, std::int64_t deadlineNs, int &error)
{
    for (;;) {
        const std::int64_t left = deadlineNs - monotonicNs();
        if (left <= 0) {
            error = ETIMEDOUT;
            break;
        }
        pollfd p{fd, POLLOUT, 0};
        const timespec wait{time_t(left / 1000000000), long(left % 1000000000)};
        const int n = ppoll(&p, 1, &wait, nullptr);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            continue;
        int e = 0;
        socklen_t len = sizeof e;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &e, &len) != 0)
            e = errno;
        if (e == 0) {
            error = 0;
            return fd;
        }
        error = e;
        break;
    }
    close(fd);
    return -1;
}

// The work of the helper thread, shared with the wait that started it; the
// last of the two to let go of it closes what is left.
struct Job {
    std::string host, port;
    int inProgress = -1;   // a numeric address's connection already under way
    std::int64_t deadlineNs = 0;
    int wake = -1;   // eventfd: readable once done

    std::mutex lock;
    bool done = false, abandoned = false;
    ConnectResult result{ConnectEnd::timedOut, -1, 0};

    ~Job()
    {
        if (result.fd >= 0)
            close(result.fd);
        if (wake >= 0)
            close(wake);
    }
};

ConnectResult resolveAndConnect(const char *host, const char *port, int flags, std::int64_t deadlineNs)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags | AI_NUMERICSERV | AI_ADDRCONFIG;
    addrinfo *list = nullptr;
    if (getaddrinfo(host, port, &hints, &list) != 0 || !list)
        return {ConnectEnd::unresolved, -1, 0};
    ConnectResult r{ConnectEnd::failed, -1, 0};
    for (const addrinfo *a = list; a; a = a->ai_next) {
        int fd = startConnect(a, r.error);
        if (fd >= 0 && r.error == EINPROGRESS)
            fd = finishConnect(fd, deadlineNs, r.error);
        if (fd >= 0) {
            r = {ConnectEnd::connected, fd, 0};
            break;
        }
        if (r.error == ETIMEDOUT) {
            r.end = ConnectEnd::timedOut;
            break;
        }
    }
    freeaddrinfo(list);
    return r;
}

void runJob(std::shared_ptr<Job> job)
{
    ConnectResult r{ConnectEnd::failed, -1, 0};
    if (job->inProgress >= 0) {
        r.fd = finishConnect(job->inProgress, job->deadlineNs, r.error);
        r.end = r.fd >= 0 ? ConnectEnd::connected : r.error == ETIMEDOUT ? ConnectEnd::timedOut : ConnectEnd::failed;
    } else {
        r = resolveAndConnect(job->host.c_str(), job->port.c_str(), 0, job->deadlineNs);
    }
    std::lock_guard<std::mutex> hold(job->lock);
    if (job->abandoned && r.fd >= 0) {
        close(r.fd);
        r.fd = -1;
    }
    job->result = r;
    job->done = true;
    const std::uint64_t one = 1;
    (void)!write(job->wake, &one, sizeof one);
}

} // namespace

ConnectResult connectWithin(const char *host, const char *port, std::int64_t deadlineNs)
{
    // A numeric address needs no resolver, and on this machine or a near
    // one the connection is usually made or refused at once.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo *list = nullptr;
    int inProgress = -1;
    if (getaddrinfo(host, port, &hints, &list) == 0 && list) {
        int error = 0;
        const int fd = startConnect(list, error);
        freeaddrinfo(list);
        if (fd >= 0 && error == 0)
            return {ConnectEnd::connected, fd, 0};
        if (fd < 0)
            return {ConnectEnd::failed, -1, error};
        // Under way: the helper waits for it (a second attempt would be a
        // second connection to the server).
        inProgress = fd;
    }

    auto job = std::make_shared<Job>();
    job->inProgress = inProgress;
    job->host = host;
    job->port = port;
    job->deadlineNs = monotonicNs() + (deadlineNs - os::nowNs());
    job->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (job->wake < 0) {
        const int error = errno;
        if (inProgress >= 0)
            close(inProgress);
        return {ConnectEnd::failed, -1, error};
    }
    std::thread(runJob, job).detach();

    for (;;) {
        {
            std::lock_guard<std::mutex> hold(job->lock);
            if (job->done) {
                const ConnectResult r = job->result;
                job->result.fd = -1;
                return r;
            }
        }
        const std::int64_t left = deadlineNs - os::nowNs();
        if (left <= 0 || dos::kbhit()) {
            std::lock_guard<std::mutex> hold(job->lock);
            job->abandoned = true;
            const bool key = left > 0;
            if (job->done && !key) {
                const ConnectResult r = job->result;
                job->result.fd = -1;
                return r;
            }
            return {key ? ConnectEnd::stopped : ConnectEnd::timedOut, -1, 0};
        }
        dos::waitKeyOr(job->wake, int((left + os::nsPerMs - 1) / os::nsPerMs));
    }
}
