#include "link/serial_port.h"

#include "link/line_holder.h"
#include "link/network_address.h"
#include "link/network_line.h"
#include "os/clock.h"
#include "platform/com_ports.h"
#include "platform/keyboard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const unsigned baud[5][2] = {{600, B600}, {1200, B1200}, {2400, B2400}, {4800, B4800}, {9600, B9600}};
const unsigned char formats[6] = {0x03, 0x07, 0x1B, 0x1F, 0x0B, 0x0F};

short RS_sebes = 3;
short RS_format = 3;
short RS_port = 1;
int rsFd = -1;
char rsDevice[PATH_MAX];
termios rsAsked;

namespace {

// Timer ticks (about 18.2 a second) since the sync running sent its first
// byte: the driver's own, as the DOS program's timer interrupt kept it.
short count = 0;

const int defaultPort = 1;
const int defaultSpeed = 3;
const unsigned char defaultLine = 0x1B;
const unsigned char lcrTwoStop = 0x04, lcrParity = 0x08, lcrEven = 0x10;

// The BIOS timer: 65536 periods of its 1.193182 MHz clock.
const long long tickNs = 54925494;
const int syncTimeouts = 15;
// Bytes held for the network before they are written without waiting for
// the next receive.
const std::size_t networkQueueBytes = 256;
const int resendTicks = 18;

LineError lastError;
bool failedInUse = false;

// When the last byte written has left, by the line's speed; what one byte takes.
long long lineFreeNs = 0;
long long byteNs = 0;

// The tick count's clock: the part of a tick not yet counted, and when it was looked at.
long long tickRest = 0;
long long tickLast = 0;

// Time and waits on the installed clock, so that a test may run them on its own.
long long nowNs()
{
    return os::nowNs();
}

int msCeil(long long ns)
{
    return ns <= 0 ? 0 : int((ns + 999999) / 1000000);
}

void sleepUntil(long long when)
{
    os::sleepUntil(when);
}

// A busy device is either in exclusive mode or locked by another program.
void setError(LineFault fault, int err, const char *device, bool exclusive = false)
{
    lastError.fault = fault;
    lastError.error = err;
    std::snprintf(lastError.device, sizeof lastError.device, "%s", device);
    lastError.group[0] = '\0';
    lastError.owner[0] = '\0';
    lastError.groupMayUse = false;
    lastError.holder[0] = '\0';
    lastError.holderPid = 0;
    lastError.exclusive = fault == LineFault::busy && exclusive;
    lastError.holderHidden = false;
    lastError.pseudoTerminal = false;
    if (fault == LineFault::denied)
        findDeviceOwner(device, lastError);
    else if (lastError.exclusive)
        findExclusiveHolder(device, lastError);
    else if (fault == LineFault::busy)
        findLockHolder(device, lastError);
}

// The line held is a network connection.
bool onNetwork()
{
    return rsFd >= 0 && rsFd == networkFd();
}

// rsDevice keeps the path: the device last programmed.
void closeDevice()
{
    if (onNetwork())
        networkClose();
    else if (rsFd >= 0)
        close(rsFd);
    rsFd = -1;
}

// A device held that can no longer serve: hung up (unplugged, the other end
// of a pseudo-terminal closed), or its path gone or now naming another
// device (an adapter plugged in again, a simulator started anew on a link).
bool stale()
{
    if (onNetwork())
        return networkStale();
    pollfd p{rsFd, POLLIN | POLLOUT, 0};
    if (os::pollMs(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
        return true;
    struct stat held, named;
    if (fstat(rsFd, &held) != 0 || stat(rsDevice, &named) != 0)
        return true;
    return held.st_rdev != named.st_rdev;
}

// The device went away under us (unplugged, the other end of a
// pseudo-terminal closed): err 0 is a hang-up.
void lose(int err)
{
    setError(LineFault::lost, err, rsDevice);
    closeDevice();
    failedInUse = true;
}

// True, and noted for the operator, when an operation finds no device.
bool unusable()
{
    if (rsFd >= 0)
        return false;
    failedInUse = true;
    return true;
}

bool openDevice(const char *device)
{
    if (std::strlen(device) >= sizeof rsDevice) {
        setError(LineFault::missing, ENAMETOOLONG, device);
        return false;
    }
    int fd = open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        LineFault fault = LineFault::other;
        switch (e) {
        case ENOENT: case ENODEV: case ENXIO: case ENOTDIR: case EIO: fault = LineFault::missing; break;
        case EACCES: case EPERM: case EROFS: fault = LineFault::denied; break;
        case EBUSY: fault = LineFault::busy; break;   // a terminal in exclusive mode
        }
        setError(fault, e, device, fault == LineFault::busy);
        return false;
    }
    if (!isatty(fd)) {
        close(fd);
        setError(LineFault::notSerial, ENOTTY, device);
        return false;
    }
    // Root may open a device in exclusive mode, but its holder would take
    // the answers all the same.
    int exclusive = 0;
    if (ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive) {
        close(fd);
        setError(LineFault::busy, EBUSY, device, true);
        return false;
    }
    // Two programs on one line would take each other's answers. The lock
    // ends with the holder however it ends; the device's exclusive mode
    // would outlast it and shut out every later user but root.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        close(fd);
        setError(e == EWOULDBLOCK ? LineFault::busy : LineFault::other, e, device);
        return false;
    }
    rsFd = fd;
    std::snprintf(rsDevice, sizeof rsDevice, "%s", device);
    lineFreeNs = 0;
    return true;
}

// What the device reports back is what was asked, but a pseudo-terminal
// always runs 8 bits without parity.
bool accepted(const termios &asked, const termios &got, bool pty)
{
    if (cfgetospeed(&got) != cfgetospeed(&asked))
        return false;
    if (cfgetispeed(&got) != 0 && cfgetispeed(&got) != cfgetispeed(&asked))
        return false;
    if ((got.c_cflag & CSIZE) != CS8 || (got.c_cflag & CSTOPB) != (asked.c_cflag & CSTOPB))
        return false;
    if ((got.c_cflag & PARENB) == (asked.c_cflag & PARENB))
        return !(asked.c_cflag & PARENB) || (got.c_cflag & PARODD) == (asked.c_cflag & PARODD);
    return pty && !(got.c_cflag & PARENB);
}

// The frame and speed chosen, the defaults for an index outside the tables.
unsigned char chosenLine()
{
    return RS_format >= 0 && RS_format < 6 ? formats[RS_format] : defaultLine;
}

int chosenSpeed()
{
    return RS_sebes >= 0 && RS_sebes < 5 ? RS_sebes : defaultSpeed;
}

long long lineByteNs(unsigned char lcr, int speed)
{
    const int bits = 1 + 8 + ((lcr & lcrParity) ? 1 : 0) + ((lcr & lcrTwoStop) ? 2 : 1);
    return bits * 1000000000LL / baud[speed][0];
}

bool program()
{
    termios t;
    if (tcgetattr(rsFd, &t) != 0) {
        setError(LineFault::notSerial, errno, rsDevice);
        return false;
    }
    const unsigned char lcr = chosenLine();
    const int speed = chosenSpeed();

    t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL |
                           IXON | IXOFF | IXANY | IMAXBEL);
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~tcflag_t(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | HUPCL | CRTSCTS);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    if (lcr & lcrTwoStop)
        t.c_cflag |= CSTOPB;
    if (lcr & lcrParity) {
        t.c_cflag |= PARENB;
        if (!(lcr & lcrEven))
            t.c_cflag |= PARODD;
    }
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, speed_t(baud[speed][1]));
    cfsetospeed(&t, speed_t(baud[speed][1]));
    rsAsked = t;

    // The C library may call a setting the kernel changed a failure (the
    // parity on a pseudo-terminal): what the device reports back decides.
    const int refusal = tcsetattr(rsFd, TCSANOW, &t) == 0 ? 0 : errno;
    termios got;
    struct stat st;
    const bool pty = fstat(rsFd, &st) == 0 && isPseudoTerminal(st.st_rdev);
    if (tcgetattr(rsFd, &got) != 0 || !accepted(t, got, pty)) {
        setError(LineFault::refused, refusal, rsDevice);
        return false;
    }
    // What arrived before is no answer to anything we will send.
    tcflush(rsFd, TCIFLUSH);
    // A pseudo-terminal has no modem lines: nothing to set there.
    int dtr = TIOCM_DTR, rts = TIOCM_RTS;
    ioctl(rsFd, TIOCMBIS, &dtr);
    ioctl(rsFd, TIOCMBIC, &rts);

    byteNs = lineByteNs(lcr, speed);
    return true;
}

// Connects the network line named by rsDevice and sets it up as program()
// does a device. False when it cannot be used, or when a key stopped it
// (LineFault::none then).
bool openNetwork()
{
    const unsigned char lcr = chosenLine();
    const int speed = chosenSpeed();
    const ComPortSettings s{baud[speed][0], 8, (lcr & lcrParity) ? ((lcr & lcrEven) ? 3 : 2) : 1,
                            (lcr & lcrTwoStop) ? 2 : 1};
    const NetworkOpenResult r = networkOpen(rsDevice, s);
    if (r.end == NetworkOpenEnd::stopped)
        return false;
    if (r.end == NetworkOpenEnd::failed) {
        setError(r.fault, r.error, rsDevice);
        return false;
    }
    rsFd = networkFd();
    lineFreeNs = 0;
    byteNs = lineByteNs(lcr, speed);
    lastError.fault = LineFault::none;
    lastError.error = 0;
    return true;
}

// What is held for the network leaves; the line is busy with it from now.
void flushNetwork()
{
    const std::size_t n = networkQueued();
    int error = 0;
    if (!networkFlush(error)) {
        lose(error);
        return;
    }
    const long long now = nowNs();
    lineFreeNs = (lineFreeNs > now ? lineFreeNs : now) + (long long)n * byteNs;
}

// What arrived before is no answer to anything we will send.
void discardInput()
{
    if (onNetwork())
        networkDiscardInput();
    else if (rsFd >= 0)
        tcflush(rsFd, TCIFLUSH);
}

// Until what was written has left: by the computed line time first, then
// as long as the kernel still holds some of it, within a bound.
void drainOutput()
{
    // A socket has no drain: the time the bytes take on the far line is computed.
    if (onNetwork()) {
        flushNetwork();
        sleepUntil(lineFreeNs);
        return;
    }
    sleepUntil(lineFreeNs);
    const long long deadline = nowNs() + rsSendMs * 1000000LL;
    for (;;) {
        int queued = 0;
        unsigned lsr = TIOCSER_TEMT;
        if (ioctl(rsFd, TIOCOUTQ, &queued) != 0)
            queued = 0;
        if (ioctl(rsFd, TIOCSERGETLSR, &lsr) != 0)
            lsr = TIOCSER_TEMT;   // not a UART the kernel can ask
        if (queued <= 0 && (lsr & TIOCSER_TEMT))
            return;
        const long long now = nowNs();
        if (now >= deadline)
            return;
        const long long wait = (queued > 0 ? queued : 1) * byteNs;
        sleepUntil(now + (wait < deadline - now ? wait : deadline - now));
    }
}

// A byte, or -1 for none; a line that went away is lost.
int readByte()
{
    if (onNetwork()) {
        int error = 0;
        const int c = networkReadByte(error);
        if (c == -2)
            lose(error);
        return c < 0 ? -1 : c;
    }
    unsigned char c;
    ssize_t n = read(rsFd, &c, 1);
    if (n == 1)
        return c;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        lose(errno);
        return -1;
    }
    pollfd p{rsFd, POLLIN, 0};
    if (os::pollMs(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
        lose(0);
    return -1;
}

void tickAdvance()
{
    const long long now = nowNs();
    const long long total = tickRest + (now - tickLast);
    tickLast = now;
    tickRest = total % tickNs;
    const long long c = count + total / tickNs;
    count = short(c > 32767 ? 32767 : c);
}

} // namespace

int port(int x)
{
    RS_port = short(x);
    return x;
}

int sebes(int x)
{
    RS_sebes = short(x);
    return x;
}

int format(int x)
{
    RS_format = short(x);
    return x;
}

void setmodem()
{
    const char *device = comDevice(RS_port >= 0 && RS_port < comPortCount ? RS_port : defaultPort);
    // A device server forgets its settings when the connection closes: a
    // network line is connected and set up when an operation takes it.
    if (isNetworkTarget(device)) {
        closeDevice();
        std::snprintf(rsDevice, sizeof rsDevice, "%s", device);
        if (!parseNetworkAddress(device).valid) {
            setError(LineFault::badAddress, EINVAL, device);
            return;
        }
        lastError.fault = LineFault::none;
        lastError.error = 0;
        return;
    }
    if (rsFd >= 0 && (std::strcmp(device, rsDevice) != 0 || stale()))
        closeDevice();
    if (rsFd < 0 && !openDevice(device))
        return;
    if (!program()) {
        closeDevice();
        return;
    }
    lastError.fault = LineFault::none;
    lastError.error = 0;
}

int rsout(int c)
{
    if (unusable())
        return 1;
    const unsigned char b = static_cast<unsigned char>(c);
    // Held until the next wait, so that a frame goes in one write.
    if (onNetwork()) {
        networkQueue(b);
        if (networkQueued() >= networkQueueBytes)
            flushNetwork();
        return 0;
    }
    const long long deadline = nowNs() + rsSendMs * 1000000LL;
    for (;;) {
        ssize_t n = write(rsFd, &b, 1);
        if (n == 1)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            lose(errno);
            return 1;
        }
        const long long left = deadline - nowNs();
        if (left <= 0)
            return 1;
        pollfd p{rsFd, POLLOUT, 0};
        if (os::clock().poll(&p, 1, left) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            lose(0);
            return 1;
        }
    }
    // Back once the byte before has left and this one is on its way.
    const long long now = nowNs();
    lineFreeNs = (lineFreeNs > now ? lineFreeNs : now) + byteNs;
    sleepUntil(lineFreeNs - byteNs);
    return 0;
}

int rsin()
{
    return rsinWithin(rsReceiveMs);
}

int rsinWithin(int ms)
{
    if (unusable())
        return dos::kbhit() ? COM_USER_BREAK : COM_TIMEOUT;
    drainOutput();
    if (rsFd < 0)
        return COM_TIMEOUT;   // lost while what was held went out
    const long long deadline = nowNs() + ms * 1000000LL + (onNetwork() ? networkRoundTripNs() : 0);
    int waitOn = rsFd;
    for (;;) {
        const int c = readByte();
        if (c >= 0)
            return c;
        if (rsFd < 0)
            return COM_TIMEOUT;
        const long long left = deadline - nowNs();
        if (left <= 0)
            return dos::kbhit() ? COM_USER_BREAK : COM_TIMEOUT;
        switch (dos::waitKeyOr(waitOn, msCeil(left))) {
        case dos::Waited::key:
            return COM_USER_BREAK;
        case dos::Waited::device:
            // Readable with nothing to read and no hang-up: wait on for keys only.
            // A socket may bring telnet commands alone, and then more.
            if (!onNetwork() && !rsstat())
                waitOn = -1;
            break;
        case dos::Waited::timeout:
            break;
        }
    }
}

long long rsByteNs()
{
    return byteNs;
}

int rsstat()
{
    if (unusable())
        return 0;
    if (onNetwork())
        return networkDataWaiting() ? 1 : 0;
    int n = 0;
    if (ioctl(rsFd, FIONREAD, &n) != 0)
        return 0;
    return n > 0 ? 1 : 0;
}

int sync(int sync_byte, int valasz)
{
    discardInput();
    rsout(sync_byte);
    // The resend timer runs from this synchronisation's own first byte: a
    // count left by the one before would resend at once, and the second
    // answer would be taken for what follows it.
    count = 0;
    tickRest = 0;
    tickLast = nowNs();
    // Bytes that are not the answer neither end a receive's wait nor count
    // as a time-out, so on a line that keeps sending them the time they take
    // is added up instead: once it and the time-outs come to the length of
    // the 15 receive limits (with the resend before each), the
    // synchronisation has timed out as on a silent line.
    const long long window = rsReceiveLimitNs() + byteNs;
    const long long limit = syncTimeouts * window;
    long long since = nowNs(), noise = 0;
    int timeouts = 0;
    int result;
    for (;;) {
        tickAdvance();
        if (count > resendTicks) {
            rsout(sync_byte);
            count = 0;
        }
        const int r = rsin();
        if (r == valasz) {
            result = 0;
            break;
        }
        if (r == COM_USER_BREAK) {
            result = COM_USER_BREAK;
            break;
        }
        const long long now = nowNs();
        if (r == COM_TIMEOUT)
            ++timeouts;
        else
            noise += now - since;
        since = now;
        if (timeouts == syncTimeouts || timeouts * window + noise >= limit) {
            result = COM_TIMEOUT;
            break;
        }
        if (r == COM_TIMEOUT) {
            rsout(sync_byte);
            since = nowNs();
        }
    }
    tickAdvance();
    return result;
}

void breakon()
{
    if (onNetwork())
        networkBreak(true);
    else if (!unusable())
        ioctl(rsFd, TIOCSBRK);
}

void breakoff()
{
    if (onNetwork())
        networkBreak(false);
    else if (!unusable())
        ioctl(rsFd, TIOCCBRK);
}

void rsbreak()
{
    breakon();
    sleepUntil(nowNs() + 500 * 1000000LL);
    breakoff();
    sleepUntil(nowNs() + 10 * 1000000LL);
}

bool rsAcquire()
{
    if (rsFd >= 0 && stale())
        closeDevice();
    if (rsFd < 0)
        setmodem();
    if (rsFd < 0 && lastError.fault == LineFault::none && isNetworkTarget(rsDevice) && !openNetwork() &&
        lastError.fault == LineFault::none)
        return false;   // a key stopped the connecting: no fault of the line
    if (rsFd >= 0)
        return true;
    failedInUse = true;
    return false;
}

long long rsReceiveLimitNs()
{
    return rsReceiveMs * 1000000LL + (onNetwork() ? networkRoundTripNs() : 0);
}

void rsRelease()
{
    closeDevice();
}


bool rsUnusable()
{
    return rsFd < 0 && lastError.fault != LineFault::none && lastError.fault != LineFault::lost;
}

const LineError &rsError()
{
    return lastError;
}

bool rsTakeFailure()
{
    const bool f = failedInUse;
    failedInUse = false;
    return f;
}
