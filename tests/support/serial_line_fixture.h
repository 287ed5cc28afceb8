// Serial lines for tests: pseudo-terminals whose slave ends the driver opens
// as COM ports (through ORA_COM1..ORA_COM4), and a controller played on the
// master end in step with a test clock.
#ifndef TESTS_SERIAL_LINE_FIXTURE_H
#define TESTS_SERIAL_LINE_FIXTURE_H

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "link/serial_port.h"
#include "test_clock.h"

// One pseudo-terminal; slave is the path the program opens.
struct Pty {
    int master = -1;
    std::string slave;

    Pty()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = ptsname(master);
        if (master >= 0)
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() { closeMaster(); }
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    void closeMaster()
    {
        if (master >= 0)
            close(master);
        master = -1;
    }

    void put(const std::vector<unsigned char> &bytes) const
    {
        ssize_t r = write(master, bytes.data(), bytes.size());
        (void)r;
    }

    // What has arrived, without waiting: a read on a pseudo-terminal takes
    // in all its other end wrote before it.
    std::vector<unsigned char> arrived() const
    {
        std::vector<unsigned char> got;
        unsigned char buf[256];
        for (ssize_t r; (r = read(master, buf, sizeof buf)) > 0;)
            got.insert(got.end(), buf, buf + r);
        return got;
    }

    // What arrived within ms (stops early once n bytes are there).
    std::vector<unsigned char> take(int ms, std::size_t n = SIZE_MAX) const
    {
        std::vector<unsigned char> got;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (got.size() < n) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0)
                break;
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, int(left)) <= 0)
                continue;
            unsigned char buf[256];
            ssize_t r = read(master, buf, sizeof buf);
            if (r <= 0)
                break;
            got.insert(got.end(), buf, buf + r);
        }
        return got;
    }
};

// Waits up to ms until at least n bytes wait to be read on fd: what was
// written on the other end of a pseudo-terminal reaches it a moment later.
inline bool waitForInput(int fd, int n = 1, int ms = 5000)
{
    for (int waited = 0;; waited += 5) {
        int have = 0;
        if (ioctl(fd, FIONREAD, &have) == 0 && have >= n)
            return true;
        if (waited >= ms)
            return false;
        poll(nullptr, 0, 5);
    }
}

// A controller on the master end, played in step with the program on a
// test clock: whenever the program would wait, every byte it has sent is
// read (a read on a pseudo-terminal takes in all its other end wrote
// before it) and handed to answer(byte, index), which may write back
// through pty.put or close the line. What it writes the program finds at
// its next look, before the clock moves on.
class Controller {
public:
    Controller(Pty &pty, TestClock &clock, std::function<void(unsigned char, std::size_t)> answer)
        : pty_(pty), clock_(clock), answer_(std::move(answer))
    {
        clock_.onWait = [this] { take(); };
    }
    ~Controller() { stop(); }
    Controller(const Controller &) = delete;
    Controller &operator=(const Controller &) = delete;

    // No more answers; what the program sends after it stays unread.
    void stop() { clock_.onWait = nullptr; }

    // Every byte the program has written so far.
    std::vector<unsigned char> bytes()
    {
        if (clock_.onWait)
            take();
        return bytes_;
    }

private:
    void take()
    {
        while (pty_.master >= 0) {
            unsigned char buf[256];
            const ssize_t r = read(pty_.master, buf, sizeof buf);
            if (r <= 0)
                return;
            for (ssize_t i = 0; i < r; ++i) {
                bytes_.push_back(buf[i]);
                answer_(buf[i], bytes_.size() - 1);
                if (pty_.master < 0)
                    return;
            }
        }
    }

    Pty &pty_;
    TestClock &clock_;
    std::function<void(unsigned char, std::size_t)> answer_;
    std::vector<unsigned char> bytes_;
};

// Points COM1..COM4 at the given devices; an empty one at a path that does not exist.
inline void setComDevices(const std::string &com1, const std::string &com2, const std::string &com3 = "",
                          const std::string &com4 = "")
{
    const std::string *devs[] = {&com1, &com2, &com3, &com4};
    for (int i = 0; i < 4; ++i) {
        std::string name = "ORA_COM" + std::to_string(i + 1);
        std::string value = devs[i]->empty() ? "/nonexistent/ora-com" + std::to_string(i + 1) : *devs[i];
        setenv(name.c_str(), value.c_str(), 1);
    }
}

// Points COM2 at device and programs the driver for it: speed index (4 =
// 9600), format index (0 = 8 bits, 1 stop bit, no parity).
inline void useCom2(const std::string &device, int speed = 4, int fmt = 0)
{
    setenv("ORA_COM2", device.c_str(), 1);
    port(1);
    sebes(speed);
    format(fmt);
    setmodem();
}

#endif
