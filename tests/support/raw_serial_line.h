// The program's end of a serial line, raw bytes at given settings and no
// driver of ours: for talking to the simulator as the program would.
#ifndef TESTS_RAW_SERIAL_LINE_H
#define TESTS_RAW_SERIAL_LINE_H

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class RawSerialLine {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Ms = std::chrono::milliseconds;

    // Non-blocking, at the simulator's default settings (4800 baud, 2 stop
    // bits) unless told otherwise; a receive without a limit waits
    // replyLimit.
    explicit RawSerialLine(const std::string &path, speed_t speed = B4800, bool twoStopBits = true,
                           Ms replyLimit = Ms(2000))
        : replyLimit_(replyLimit)
    {
        fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        set(speed, twoStopBits);
    }
    ~RawSerialLine()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    RawSerialLine(const RawSerialLine &) = delete;
    RawSerialLine &operator=(const RawSerialLine &) = delete;

    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }

    void set(speed_t speed, bool twoStopBits)
    {
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t);
        t.c_cflag |= CREAD | CLOCAL | PARENB;
        if (twoStopBits)
            t.c_cflag |= CSTOPB;
        else
            t.c_cflag &= ~tcflag_t(CSTOPB);
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
        tcsetattr(fd_, TCSANOW, &t);
    }

    // All of bytes, waiting for room for up to ten seconds.
    void send(const Bytes &bytes)
    {
        std::size_t done = 0;
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (done < bytes.size() && fd_ >= 0 && Clock::now() < end) {
            const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += std::size_t(n);
            } else {
                pollfd p{fd_, POLLOUT, 0};
                poll(&p, 1, 100);
            }
        }
        ASSERT_EQ(done, bytes.size());
    }

    // Up to n bytes; fewer when `limit` passes first or the far end hangs up.
    Bytes receive(std::size_t n) { return receive(n, replyLimit_); }
    Bytes receive(std::size_t n, Ms limit)
    {
        Bytes got;
        const auto end = Clock::now() + limit;
        while (got.size() < n) {
            const auto left = std::chrono::duration_cast<Ms>(end - Clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0 || !(p.revents & POLLIN))
                break;
            std::uint8_t buffer[64];
            const ssize_t r = read(fd_, buffer, std::min(sizeof buffer, n - got.size()));
            if (r > 0)
                got.insert(got.end(), buffer, buffer + r);
            else if (r == 0 || (errno != EAGAIN && errno != EINTR))
                break;
        }
        return got;
    }

    Bytes exchange(const Bytes &out, std::size_t n) { return exchange(out, n, replyLimit_); }
    Bytes exchange(const Bytes &out, std::size_t n, Ms limit)
    {
        send(out);
        return receive(n, limit);
    }

    // Nothing arrives for a while.
    bool silent(Ms limit = Ms(300)) { return receive(1, limit).empty(); }

    // The far end closed the line.
    bool hungUp(Ms limit)
    {
        const auto end = Clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<Ms>(end - Clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0)
                return false;
            if (p.revents & POLLHUP)
                return true;
            std::uint8_t b;
            const ssize_t r = read(fd_, &b, 1);
            if (r == 0 || (r < 0 && errno == EIO))
                return true;
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    int fd_ = -1;
    Ms replyLimit_;
};

#endif
