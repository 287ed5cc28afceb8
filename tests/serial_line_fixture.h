// Serial lines for tests: pseudo-terminals whose slave ends the driver opens
// as COM ports (through ORA_COM1..ORA_COM4), and a controller played on the
// master end by a thread.
#ifndef TESTS_SERIAL_LINE_FIXTURE_H
#define TESTS_SERIAL_LINE_FIXTURE_H

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

// A controller on the master end: every byte that arrives is logged with its
// time and handed to answer(byte, index), which may write back through
// pty.put or close the line; it runs on its own thread until stopped.
class Controller {
public:
    using Clock = std::chrono::steady_clock;

    Controller(Pty &pty, std::function<void(unsigned char, std::size_t)> answer)
        : pty_(pty), answer_(std::move(answer)), thread_([this] { run(); })
    {
    }
    ~Controller() { stop(); }

    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }

    std::vector<unsigned char> bytes()
    {
        std::lock_guard<std::mutex> lock(m_);
        return bytes_;
    }

    // Every byte the program wrote on programFd so far, once all of it has
    // arrived here: a marker written after them (one no program sends, and
    // that answer() must leave alone) comes in last. The marker alone when
    // it never comes.
    std::vector<unsigned char> allSent(int programFd, int ms = 5000)
    {
        const unsigned char marker = 0xA5;
        if (write(programFd, &marker, 1) != 1)
            return {marker};
        for (int waited = 0; waited <= ms; waited += 5) {
            const std::vector<unsigned char> b = bytes();
            for (std::size_t i = 0; i < b.size(); ++i)
                if (b[i] == marker)
                    return {b.begin(), b.begin() + std::ptrdiff_t(i)};
            poll(nullptr, 0, 5);
        }
        return {marker};
    }
    // Milliseconds from the first byte to byte i.
    std::vector<double> times()
    {
        std::lock_guard<std::mutex> lock(m_);
        std::vector<double> t;
        for (auto when : when_)
            t.push_back(std::chrono::duration<double, std::milli>(when - when_.front()).count());
        return t;
    }

private:
    void run()
    {
        while (!stop_ && pty_.master >= 0) {
            pollfd p{pty_.master, POLLIN, 0};
            if (poll(&p, 1, 5) <= 0)
                continue;
            unsigned char buf[64];
            ssize_t r = read(pty_.master, buf, sizeof buf);
            if (r <= 0)
                continue;
            const auto now = Clock::now();
            for (ssize_t i = 0; i < r; ++i) {
                std::size_t index;
                {
                    std::lock_guard<std::mutex> lock(m_);
                    bytes_.push_back(buf[i]);
                    when_.push_back(now);
                    index = bytes_.size() - 1;
                }
                answer_(buf[i], index);
                if (pty_.master < 0)
                    return;
            }
        }
    }

    Pty &pty_;
    std::function<void(unsigned char, std::size_t)> answer_;
    std::mutex m_;
    std::vector<unsigned char> bytes_;
    std::vector<Clock::time_point> when_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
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

#endif
