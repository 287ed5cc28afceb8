/*
 * Opens either kind of line and hands it out as an object that owns its descriptors: two for a
 * pseudo-terminal, one for a device, with -1 standing for none. The open functions work on local
 * variables and construct a SerialLine only after their last check, so until then each failure
 * path closes what it opened. From then on close() releases them, called by the destructor and by
 * move assignment.
 */
#include "serial_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

// Reads errno, so it must run before any call that may change it; the error paths therefore build
// the message first and close descriptors afterwards.
std::string failure(const char *what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

}   // namespace

SerialLine::SerialLine(int fd, int holder, std::string path)
    : fd_(fd), holder_(holder), path_(std::move(path)), pty_(holder >= 0)
{
}

SerialLine::SerialLine(SerialLine &&other) noexcept
    : fd_(other.fd_), holder_(other.holder_), path_(std::move(other.path_)), pty_(other.pty_)
{
    // Without this the moved-from object's destructor would close descriptors that now belong to
    // this one.
    other.fd_ = other.holder_ = -1;
}

SerialLine &SerialLine::operator=(SerialLine &&other) noexcept
{
    // Moving an object onto itself must do nothing: close() would hang up the very line it is
    // meant to keep.
    if (this != &other) {
        close();
        fd_ = other.fd_;
        holder_ = other.holder_;
        path_ = std::move(other.path_);
        pty_ = other.pty_;
        other.fd_ = other.holder_ = -1;
    }
    return *this;
}

SerialLine::~SerialLine()
{
    close();
}

std::optional<SerialLine> SerialLine::openPty(std::string &error)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0) {
        error = failure("cannot open a pseudo-terminal");
        return std::nullopt;
    }
    char name[128];
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
        error = failure("cannot prepare the pseudo-terminal");
        ::close(master);
        return std::nullopt;
    }
    const int holder = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t{};
    if (holder < 0 || tcgetattr(holder, &t) != 0) {
        error = failure("cannot open the pseudo-terminal's other end");
        if (holder >= 0)
            ::close(holder);
        ::close(master);
        return std::nullopt;
    }
    // No echo, no line editing, no character translation, as on a serial
    // port; the speed is left as the kernel set it.
    const speed_t speed = cfgetospeed(&t);
    cfmakeraw(&t);
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    tcsetattr(holder, TCSANOW, &t);
    return SerialLine(master, holder, name);
}

std::optional<SerialLine> SerialLine::openDevice(const std::string &path, const LineSettings &own,
                                                 std::string &error)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = failure(("cannot open " + path).c_str());
        return std::nullopt;
    }
    termios t{};
    if (tcgetattr(fd, &t) != 0) {
        error = path + " is not a serial device";
        ::close(fd);
        return std::nullopt;
    }
    applyTo(t, own);
    if (tcsetattr(fd, TCSANOW, &t) != 0) {
        error = failure(("cannot set the line settings of " + path).c_str());
        ::close(fd);
        return std::nullopt;
    }
    // Drops bytes received or queued before our settings took effect.
    tcflush(fd, TCIOFLUSH);
    return SerialLine(fd, -1, path);
}

// None as well once the line is closed or when the settings cannot be read, so callers must expect
// an empty result on a pseudo-terminal too.
std::optional<PeerSettings> SerialLine::peerSettings() const
{
    termios t{};
    // On Linux the master side reports the settings of the slave side.
    if (holder_ < 0 || fd_ < 0 || tcgetattr(fd_, &t) != 0)
        return std::nullopt;
    return peerFrom(t);
}

ssize_t SerialLine::readSome(std::uint8_t *buffer, std::size_t size)
{
    return ::read(fd_, buffer, size);
}

ssize_t SerialLine::writeByte(std::uint8_t byte)
{
    return ::write(fd_, &byte, 1);
}

// May be called repeatedly: the descriptors become -1, so a later call or the destructor closes
// nothing twice.
void SerialLine::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (holder_ >= 0)
        ::close(holder_);
    fd_ = -1;
    holder_ = -1;
}

}   // namespace sim
