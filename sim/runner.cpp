/*
 * Runs the simulator's event loop, which joins the line, the controller and the saved state. Bytes
 * read from the line are stamped with the time they would arrive at line rate and queued;
 * deliver() passes them to the controller when that time comes, and its answers wait in a second
 * queue until writeDue() sends them byte by byte. Each pass delivers, writes, saves and logs
 * marks, then sleeps in ppoll until the earliest time any of these needs. When too many answer
 * bytes wait, `holding_` stops delivery until half are out.
 */
#include "runner.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace sim {

namespace {

// Changes are saved this long after the first unsaved one, so that a
// transfer of 50 frames costs a few saves, not 50.
const nanoseconds saveDelay = milliseconds(100);

sigset_t loopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGUSR1})
        sigaddset(&set, s);
    return set;
}

// A wake-up time already past gives a negative wait, which ppoll refuses with EINVAL; as zero it
// makes ppoll return at once.
timespec toTimespec(nanoseconds d)
{
    if (d < nanoseconds(0))
        d = nanoseconds(0);
    return {static_cast<time_t>(d.count() / 1'000'000'000),
            static_cast<long>(d.count() % 1'000'000'000)};
}

std::string stopBits(int n)
{
    return std::to_string(n) + (n == 1 ? " stop bit" : " stop bits");
}

}   // namespace

Timing timingFor(const LineSettings &line, bool fast)
{
    Timing t;
    // At 4800 baud 8E2 a byte is 12 bits, 2.5 ms, so both floors apply: 10 ms over 5, and 200 ms
    // over 25. At 600 baud a byte takes 20 ms and the silence grows to 40 ms.
    t.syncSilence = std::max<nanoseconds>(milliseconds(10), 2 * line.byteTime());
    t.frameGap = std::max<nanoseconds>(milliseconds(200), 10 * line.byteTime());
    t.byteTime = line.byteTime();
    // Only the EEPROM times go to zero; the silences stay, since they tell a resent
    // synchronisation from the start of a frame.
    if (fast)
        t.eepromWrite = t.eepromVerify = nanoseconds(0);
    return t;
}

void blockLoopSignals()
{
    const sigset_t set = loopSignals();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

Runner::Runner(SerialLine &line, Controller &controller, ControllerState &state, const Options &options,
               ExchangeLog &log)
    : line_(line), controller_(controller), state_(state), options_(options), log_(log),
      byteTime_(options.line.byteTime()), saver_(options.statePath, log)
{
}

int Runner::run()
{
    // signalfd reports only signals that are blocked; an unblocked one would still take its
    // default action and end the process.
    blockLoopSignals();
    const sigset_t set = loopSignals();
    const int signals = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signals < 0)
        return finish(1, std::string("cannot watch for signals: ") + std::strerror(errno));

    for (;;) {
        TimePoint now = SteadyClock::now();
        deliver(now);
        if (dropped_) {
            line_.close();
            ::close(signals);
            return finish(0, "the line dropped after " + std::to_string(received_) +
                                 " bytes received (--drop-after)");
        }
        if (!writeDue(now)) {
            ::close(signals);
            return finish(1, std::string("cannot write to the line: ") + std::strerror(errno));
        }
        saveIfDue(now);
        markIfAtRest();

        // POLLOUT is asked for only after a write found the line full. An idle line is nearly
        // always writable, so asking each time would keep the loop from sleeping.
        pollfd fds[2] = {{line_.fd(), short(POLLIN | (waitWritable_ ? POLLOUT : 0)), 0},
                         {signals, POLLIN, 0}};
        const auto wake = nextWake();
        timespec timeout{};
        if (wake)
            timeout = toTimespec(*wake - SteadyClock::now());
        if (ppoll(fds, 2, wake ? &timeout : nullptr, nullptr) < 0 && errno != EINTR) {
            ::close(signals);
            return finish(1, std::string("ppoll: ") + std::strerror(errno));
        }
        if (fds[1].revents & POLLIN) {
            signalfd_siginfo info{};
            const ssize_t n = ::read(signals, &info, sizeof info);
            if (n == ssize_t(sizeof info) && info.ssi_signo == SIGUSR1) {
                // Only counted here; the next pass logs the mark once everything is at rest. Input
                // that was ready in this pass is reported again by the next ppoll.
                ++marksAsked_;
                continue;
            }
            ::close(signals);
            return finish(0, n == ssize_t(sizeof info)
                                 ? "stopped by signal " + std::to_string(info.ssi_signo)
                                 : std::string("stopped"));
        }
        now = SteadyClock::now();
        if (fds[0].revents & POLLOUT)
            waitWritable_ = false;
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && !readLine(now)) {
            ::close(signals);
            return finish(1, "the line is gone");
        }
    }
}

bool Runner::readLine(TimePoint now)
{
    std::uint8_t buffer[256];
    // Back to the loop after a queue's worth, so that a writer faster than
    // this loop cannot hold up the answers and the signals.
    for (std::size_t taken = 0; taken < inputLimit;) {
        // No more than there is room for while there is any: nothing is
        // dropped before the queue is full.
        const std::size_t room = inputLimit - std::min(inputLimit, input_.size());
        // With no room left a full buffer is still read, and thrown away: left unread, the bytes
        // would make ppoll return at once every time.
        const ssize_t n = line_.readSome(buffer, room > 0 ? std::min(room, sizeof buffer) : sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (n <= 0)
            return false;
        taken += std::size_t(n);
        const std::size_t kept = std::min(room, std::size_t(n));
        if (kept < std::size_t(n)) {
            if (overrun_ == 0)
                log_.note("input queue full (" + std::to_string(inputLimit) +
                          " bytes waiting for the line): what arrives is dropped until it has room");
            overrun_ += n - ssize_t(kept);
        }
        if (kept == 0)
            continue;
        nanoseconds peerByte = byteTime_;
        const bool garbled = garbling(&peerByte);
        // Bytes read together are spread out again: three read at time 0 from a peer at 2.5 ms a
        // byte arrive at 2.5, 5 and 7.5 ms. Starting from lastArrival_ keeps the spacing from one
        // read to the next, and the times never run backwards.
        for (std::size_t i = 0; i < kept; ++i) {
            // Back-to-back bytes follow each other at the sender's rate.
            const TimePoint arrival =
                options_.fast ? now : std::max(now, lastArrival_) + peerByte;
            lastArrival_ = arrival;
            const std::uint8_t byte = garbled ? garble(buffer[i]) : buffer[i];
            input_.push({byte, garbled, arrival});
        }
    }
    return true;
}

void Runner::overrunOver(const char *when)
{
    log_.note(std::to_string(overrun_) + " bytes dropped on the full input queue" + when);
    overrun_ = 0;
}

void Runner::deliver(TimePoint now)
{
    // The controller sees bytes and silences in the order of their times.
    while (!holding_) {
        // The count is logged only when the queue is down to half, so a queue hovering around full
        // gives one pair of lines for a burst, not one for every few bytes.
        if (overrun_ > 0 && input_.size() <= inputLimit / 2)
            overrunOver("; it has room again");
        const TimePoint in = input_.empty() ? TimePoint::max() : input_.front().arrival;
        const TimePoint timer = controller_.deadline().value_or(TimePoint::max());
        if (std::min(in, timer) > now)
            return;
        // On a tie the byte goes first: one that arrives exactly at the deadline still counts as
        // in time. The timer is given its own time, not `now`, so a late wake-up does not shift
        // the answers.
        if (timer < in) {
            enqueue(controller_.expire(timer), timer);
            continue;
        }
        const InByte b = input_.front();
        input_.pop();
        enqueue(controller_.receive(b.byte, b.garbled, b.arrival), b.arrival);
        if (options_.faults.dropAfter > 0 && ++received_ >= options_.faults.dropAfter) {
            dropped_ = true;
            return;
        }
    }
}

void Runner::enqueue(std::vector<Answer> answers, TimePoint base)
{
    if (controller_.takeStateChanged()) {
        dirty_ = true;
        // Set only when no save is pending, so steady changes cannot put the save off for ever.
        if (!saveAt_)
            saveAt_ = base + saveDelay;
    }
    for (Answer &a : answers) {
        OutMessage m;
        m.bytes = std::move(a.bytes);
        m.meaning = std::move(a.meaning);
        // Counted from the event that caused the answer, not from when the loop got round to it.
        m.notBefore = base + a.delay;
        outputBytes_ += m.bytes.size();
        output_.push_back(std::move(m));
    }
    if (outputBytes_ >= outputLimit)
        holding_ = true;
}

std::optional<TimePoint> Runner::nextWrite() const
{
    if (output_.empty())
        return std::nullopt;
    const OutMessage &m = output_.front();
    if (options_.fast)
        return m.notBefore;
    // A byte reaches the program once its last stop bit is out.
    return std::max(m.notBefore, lineFreeAt_) + byteTime_;
}

bool Runner::writeDue(TimePoint now)
{
    while (!waitWritable_) {
        const auto due = nextWrite();
        if (!due || *due > now)
            return true;
        OutMessage &m = output_.front();
        const bool garbled = garbling();
        const std::uint8_t byte = garbled ? garble(m.bytes[m.next]) : m.bytes[m.next];
        if (line_.writeByte(byte) < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                waitWritable_ = true;
                return true;
            }
            return false;
        }
        // The time the byte was due, not the time it was written: after a late wake-up the bytes
        // behind it catch up instead of each adding the delay.
        lineFreeAt_ = *due;
        // Taking again once half the answers are out, not at every byte.
        if (--outputBytes_ <= outputLimit / 2)
            holding_ = false;
        m.onLine.push_back(byte);
        m.garbled = m.garbled || garbled;
        if (++m.next == m.bytes.size()) {
            log_.sent(m.onLine, m.meaning + (m.garbled ? " (sent garbled: other line settings)" : ""));
            output_.pop_front();
        }
    }
    return true;
}

void Runner::saveIfDue(TimePoint now)
{
    if (saveAt_ && now >= *saveAt_) {
        saveAt_.reset();
        saver_.save(state_);
        dirty_ = false;
    }
}

void Runner::markIfAtRest()
{
    // With no input, no output and no deadline pending, whatever the exchange so far leads to is
    // already logged, so the mark comes after it.
    if (marksAsked_ == 0 || !input_.empty() || !output_.empty() || controller_.deadline())
        return;
    for (; marksAsked_ > 0; --marksAsked_)
        log_.note("log mark " + std::to_string(++marks_));
}

std::optional<TimePoint> Runner::nextWake() const
{
    std::optional<TimePoint> wake = saveAt_;
    const auto earliest = [&](std::optional<TimePoint> t) {
        if (t && (!wake || *t < *wake))
            wake = t;
    };
    // Leaves out what the next pass could not act on: deliver() does nothing while holding, and a
    // full line is announced by POLLOUT. An overdue time included here would make the loop spin.
    if (!holding_) {
        if (!input_.empty())
            earliest(input_.front().arrival);
        earliest(controller_.deadline());
    }
    if (!waitWritable_)
        earliest(nextWrite());
    return wake;
}

// Asks for the peer's settings at every call, as the program may change them at any moment, but
// logs them only when they differ from the last seen. Without peer settings nothing is garbled and
// `*peerByte` keeps the caller's value.
bool Runner::garbling(nanoseconds *peerByte)
{
    const auto peer = line_.peerSettings();
    if (!peer)
        return false;
    const bool same = sameLine(options_.line, *peer);
    if (lastPeer_ != peer) {
        lastPeer_ = peer;
        log_.note("line: the program's end is at " + std::to_string(peer->baud) + " baud, " +
                  stopBits(peer->stopBits) +
                  (same ? "; the simulator is at " + options_.line.describe()
                        : "; the simulator is at " + options_.line.describe() +
                              ", so bytes arrive garbled"));
    }
    if (peerByte)
        *peerByte = peerByteTime(options_.line, *peer);
    return !same;
}

int Runner::finish(int status, const std::string &why)
{
    if (overrun_ > 0)
        overrunOver("");
    log_.note(why);
    std::string error;
    // A failed last save turns even a normal stop into status 1. The log is flushed after it, so
    // that lines logged up to then are not lost.
    if (!saver_.finish(state_, dirty_, error)) {
        std::fprintf(stderr, "ora-sim: %s\n", error.c_str());
        status = 1;
    }
    log_.flush();
    return status;
}

}   // namespace sim
