#include "link/network_line.h"

#include "link/network_address.h"
#include "link/network_connect.h"
#include "os/clock.h"
#include "codepage/cp852_literal.h"
#include "platform/keyboard.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

using Bytes = TelnetClient::Bytes;

// Resolving and connecting; the telnet negotiation after it.
constexpr std::int64_t connectLimitNs = 5000 * os::nsPerMs;
constexpr std::int64_t negotiationLimitNs = 2000 * os::nsPerMs;
// The settings' acknowledgements: those of the line's speed and frame may
// take a while (the server sets its line up first); once they are in, a
// short quiet ends the wait for those a server never sends (ser2net
// answers no DTR request on a pseudo-terminal).
constexpr std::int64_t firstAcknowledgementNs = 2000 * os::nsPerMs;
constexpr std::int64_t acknowledgementQuietNs = 50 * os::nsPerMs;
// How long data is dropped for a purge that is not acknowledged.
constexpr std::int64_t purgeLimitNs = 500 * os::nsPerMs;

struct Connection {
    int fd = -1;
    bool telnet = false;
    TelnetClient session;
    Bytes out;              // escaped, not yet written
    std::size_t outData = 0;
    Bytes in;               // received data not yet taken
    std::size_t inHead = 0;
    bool gone = false;
    int goneError = 0;
    bool purgeAcknowledged = false;
    std::int64_t purgeUntil = 0;
    std::int64_t roundTrip = 0;
};

Connection line;
NetworkLineReport report;

void closeSocket()
{
    if (line.fd >= 0)
        close(line.fd);
    line = Connection();
}

void fail(int error)
{
    line.gone = true;
    line.goneError = error;
}

// Writes bytes whole; the socket's buffer takes a frame at once, so a wait
// for room is short, bounded as a serial device's is.
bool sendAll(const unsigned char *p, std::size_t n)
{
    const std::int64_t deadline = os::nowNs() + rsSendMs * os::nsPerMs;
    while (n > 0) {
        const ssize_t w = send(line.fd, p, n, MSG_NOSIGNAL);
        if (w > 0) {
            p += w;
            n -= std::size_t(w);
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            fail(errno);
            return false;
        }
        const std::int64_t left = deadline - os::nowNs();
        if (left <= 0) {
            fail(ETIMEDOUT);
            return false;
        }
        pollfd p1{line.fd, POLLOUT, 0};
        os::clock().poll(&p1, 1, left);
    }
    return true;
}

bool sendBytes(Bytes &b)
{
    const bool ok = b.empty() || sendAll(b.data(), b.size());
    b.clear();
    return ok;
}

// Takes in what the socket holds now, without waiting; false once the
// connection is gone.
bool receiveWaiting()
{
    if (line.gone)
        return false;
    if (line.inHead == line.in.size()) {
        line.in.clear();
        line.inHead = 0;
    }
    for (;;) {
        unsigned char buf[512];
        const ssize_t n = recv(line.fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n == 0) {
            fail(0);
            return false;
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            fail(errno);
            return false;
        }
        if (!line.telnet) {
            line.in.insert(line.in.end(), buf, buf + n);
            continue;
        }
        Bytes answers;
        line.session.receive(buf, std::size_t(n), line.in, answers);
        if (!sendBytes(answers))
            return false;
        // Without BINARY every CR would reach us and the controller with a NUL after it.
        if (line.session.binaryWithdrawn()) {
            fail(EPROTO);
            return false;
        }
    }
    if (line.session.discarding() && os::nowNs() >= line.purgeUntil)
        line.session.endDiscard();
    return true;
}

// Waits for the socket or a key until deadline: true when the socket has
// something (or went away), false on a key or the deadline.
enum class Woken { socket, key, deadline };
Woken waitSocket(std::int64_t deadline)
{
    const std::int64_t left = deadline - os::nowNs();
    if (left <= 0)
        return dos::kbhit() ? Woken::key : Woken::deadline;
    switch (dos::waitKeyOr(line.fd, int((left + os::nsPerMs - 1) / os::nsPerMs))) {
    case dos::Waited::key: return Woken::key;
    case dos::Waited::device: return Woken::socket;
    default: return Woken::deadline;
    }
}

NetworkOpenResult failed(LineFault fault, int error)
{
    closeSocket();
    return {NetworkOpenEnd::failed, fault, error};
}

NetworkOpenResult stopped()
{
    closeSocket();
    return {NetworkOpenEnd::stopped, LineFault::none, 0};
}

// Decided: BINARY refused either way ends it at once.
bool negotiated(const TelnetClient &s)
{
    if (s.binarySend() == TelnetClient::Agreement::no || s.binaryReceive() == TelnetClient::Agreement::no)
        return true;
    return s.binarySend() != TelnetClient::Agreement::pending &&
           s.binaryReceive() != TelnetClient::Agreement::pending &&
           s.comPort() != TelnetClient::Agreement::pending;
}

bool allConfirmed(const TelnetClient &s)
{
    for (int i = 0; i < portRequestCount; ++i)
        if (!s.confirmed(PortRequest(i)))
            return false;
    return true;
}

bool lineSettingsConfirmed(const TelnetClient &s)
{
    for (PortRequest r : {PortRequest::baudRate, PortRequest::dataSize, PortRequest::parity, PortRequest::stopSize})
        if (!s.confirmed(r))
            return false;
    return true;
}

void keepReport()
{
    report.connected = line.fd >= 0;
    report.rfc2217 = line.telnet;
    report.comPortOption = line.telnet && line.session.comPort() == TelnetClient::Agreement::yes;
    for (int i = 0; i < portRequestCount; ++i)
        report.confirmed[i] = report.comPortOption && line.session.confirmed(PortRequest(i));
    report.acknowledged = line.session.acknowledged();
    report.roundTripNs = line.roundTrip;
}

// BINARY both ways, then the settings and their acknowledgements. A server
// that goes away meanwhile is one that has its line taken ("Port already in
// use" and a close, from ser2net).
NetworkOpenResult negotiate(const ComPortSettings &s, std::int64_t deadline)
{
    Bytes out;
    line.session.start(out);
    if (!sendBytes(out))
        return failed(LineFault::busy, line.goneError);
    const std::int64_t negotiationEnd = std::min(deadline, os::nowNs() + negotiationLimitNs);
    while (!negotiated(line.session)) {
        const Woken w = waitSocket(negotiationEnd);
        if (w == Woken::key)
            return stopped();
        if (w == Woken::deadline)
            return failed(LineFault::notDeviceServer, ETIMEDOUT);
        if (!receiveWaiting())
            return failed(LineFault::busy, line.goneError);
    }
    if (line.session.binarySend() != TelnetClient::Agreement::yes ||
        line.session.binaryReceive() != TelnetClient::Agreement::yes)
        return failed(LineFault::notDeviceServer, 0);
    if (line.session.comPort() != TelnetClient::Agreement::yes)
        return {NetworkOpenEnd::open, LineFault::none, 0};

    line.session.requestSettings(s, out);
    const std::int64_t sent = os::nowNs();
    if (!sendBytes(out))
        return failed(LineFault::busy, line.goneError);
    line.purgeUntil = sent + firstAcknowledgementNs;
    // Bytes sent before the server has set its line would go out at its
    // old speed: the line's four settings are waited for at length, the
    // rest only for a quiet while after the last acknowledgement.
    const std::int64_t longest = sent + firstAcknowledgementNs;
    std::int64_t lastAcknowledgement = 0;
    int acknowledgements = 0;
    while (!allConfirmed(line.session)) {
        const std::int64_t quietEnd = lastAcknowledgement + acknowledgementQuietNs + line.roundTrip;
        const Woken w = waitSocket(lineSettingsConfirmed(line.session) && quietEnd < longest ? quietEnd : longest);
        if (w == Woken::key)
            return stopped();
        if (w == Woken::deadline)
            break;
        if (!receiveWaiting())
            return failed(LineFault::busy, line.goneError);
        if (line.session.acknowledgements() > acknowledgements) {
            lastAcknowledgement = os::nowNs();
            if (acknowledgements == 0)
                line.roundTrip = lastAcknowledgement - sent;
            acknowledgements = line.session.acknowledgements();
        }
    }
    // Whatever came before the connect's purge was answered has been dropped.
    line.session.endDiscard();
    line.in.clear();
    line.inHead = 0;
    line.purgeAcknowledged = line.session.confirmed(PortRequest::purge);

    // An acknowledged value is the one the server's line now has.
    const ComPortSettings &got = line.session.acknowledged();
    if ((line.session.confirmed(PortRequest::baudRate) && got.baud != s.baud) ||
        (line.session.confirmed(PortRequest::dataSize) && got.dataSize != s.dataSize) ||
        (line.session.confirmed(PortRequest::parity) && got.parity != s.parity) ||
        (line.session.confirmed(PortRequest::stopSize) && got.stopSize != s.stopSize)) {
        keepReport();
        return failed(LineFault::refused, 0);
    }
    return {NetworkOpenEnd::open, LineFault::none, 0};
}

} // namespace

NetworkOpenResult networkOpen(const char *target, const ComPortSettings &settings)
{
    closeSocket();
    report = NetworkLineReport();
    std::snprintf(report.target, sizeof report.target, "%s", target);
    report.asked = settings;
    const NetworkAddress a = parseNetworkAddress(target);
    if (!a.valid)
        return failed(LineFault::badAddress, EINVAL);
    const std::int64_t start = os::nowNs();
    const std::int64_t deadline = start + connectLimitNs;
    const ConnectResult c = connectWithin(a.host, a.port, deadline);
    switch (c.end) {
    case ConnectEnd::connected: break;
    case ConnectEnd::stopped: return stopped();
    case ConnectEnd::unresolved: return failed(LineFault::unresolved, 0);
    case ConnectEnd::timedOut: return failed(LineFault::unreachable, ETIMEDOUT);
    case ConnectEnd::failed: return failed(LineFault::unreachable, c.error);
    }
    line.fd = c.fd;
    line.telnet = a.scheme == NetworkScheme::rfc2217;
    line.roundTrip = os::nowNs() - start;
    // Each frame is one write and goes at once.
    const int on = 1;
    setsockopt(line.fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (line.telnet) {
        const NetworkOpenResult r = negotiate(settings, deadline);
        if (r.end != NetworkOpenEnd::open)
            return r;
    }
    keepReport();
    return {NetworkOpenEnd::open, LineFault::none, 0};
}

int networkFd()
{
    return line.fd;
}

void networkClose()
{
    if (line.fd >= 0 && !line.gone && !line.out.empty())
        sendBytes(line.out);
    if (line.fd >= 0)
        keepReport();
    closeSocket();
}

bool networkStale()
{
    if (line.fd < 0 || line.gone)
        return true;
    pollfd p{line.fd, POLLIN | POLLRDHUP, 0};
    if (os::pollMs(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL | POLLRDHUP)))
        return true;
    return !receiveWaiting();
}

int networkReadByte(int &error)
{
    if (line.inHead == line.in.size() && !receiveWaiting() && line.inHead == line.in.size()) {
        error = line.goneError;
        return -2;
    }
    if (line.inHead < line.in.size())
        return line.in[line.inHead++];
    return -1;
}

bool networkDataWaiting()
{
    if (line.inHead == line.in.size())
        receiveWaiting();
    return line.inHead < line.in.size();
}

void networkQueue(unsigned char b)
{
    if (line.telnet)
        TelnetClient::escape(&b, 1, line.out);
    else
        line.out.push_back(b);
    ++line.outData;
}

std::size_t networkQueued()
{
    return line.outData;
}

bool networkFlush(int &error)
{
    line.outData = 0;
    if (line.gone || !sendBytes(line.out)) {
        error = line.goneError;
        return false;
    }
    return true;
}

void networkDiscardInput()
{
    receiveWaiting();
    const bool dropped = line.inHead < line.in.size();
    line.in.clear();
    line.inHead = 0;
    // Bytes that were waiting may have more behind them, on the server's
    // line or in the stream: the server purges, and what comes before its
    // answer is dropped too. Held with what follows it: the purge is
    // answered before any byte the line receives after it. On a clean line
    // there is nothing to purge, and a purge costs ser2net tens of
    // milliseconds before its next answer.
    if (dropped && line.telnet && line.purgeAcknowledged) {
        line.session.requestPurge(line.out, true);
        line.purgeUntil = os::nowNs() + purgeLimitNs + 2 * line.roundTrip;
    }
}

void networkBreak(bool on)
{
    if (line.telnet) {
        line.session.requestBreak(on, line.out);
        int error;
        networkFlush(error);
    }
}

std::int64_t networkRoundTripNs()
{
    return line.roundTrip;
}

const NetworkLineReport &networkLineReport()
{
    return report;
}

const char *portRequestName(PortRequest r)
{
    switch (r) {
    case PortRequest::baudRate: return "sebesség"_cp;
    case PortRequest::dataSize: return "adatbitek"_cp;
    case PortRequest::parity: return "paritás"_cp;
    case PortRequest::stopSize: return "stopbitek"_cp;
    case PortRequest::flowControl: return "nincs forgalomvezérlés"_cp;
    case PortRequest::dtrOn: return "DTR be";
    case PortRequest::rtsOff: return "RTS ki";
    case PortRequest::lineStateMask: return "vonalállapot-jelzés ki"_cp;
    case PortRequest::modemStateMask: return "modemállapot-jelzés ki"_cp;
    case PortRequest::purge: return "puffertörlés"_cp;
    }
    return "?";
}

void unconfirmedRequests(const NetworkLineReport &r, char *out, std::size_t n)
{
    if (!n)
        return;
    out[0] = '\0';
    if (!r.connected || !r.rfc2217)
        return;
    std::size_t used = 0;
    for (int i = 0; i < portRequestCount; ++i) {
        if (r.confirmed[i])
            continue;
        const int w = std::snprintf(out + used, n - used, "%s%s", used ? ", " : "", portRequestName(PortRequest(i)));
        if (w < 0 || std::size_t(w) >= n - used)
            break;
        used += std::size_t(w);
    }
}
