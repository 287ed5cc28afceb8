/*
 * Turns the bytes of the line into protocol steps and returns the answers, with delays, for the
 * caller to send. receive() moves a phase along and hands whole messages to synchronisation(),
 * slotRequest() or frame(), whose replies go through answer(). Silences are judged only in
 * expire(): receive() doesn't compare its time with the deadlines, so the caller has to run
 * expire() once deadline() has passed and before it hands over a later byte. Programs, EEPROM
 * copies and clock offset live in the shared ControllerState, and takeStateChanged() tells when
 * they were set.
 */
#include "controller.h"

#include "frame_rules.h"
#include "sim_clock.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace sim {

namespace {

const char garbledNote[] = " (arrived garbled: other line settings)";
const char refusedNote[] = "; waiting for the next synchronisation";
// A run of ignored bytes shows this many on its line; the rest are counted.
const std::size_t ignoredLine = 32;

bool isSyncByte(std::uint8_t b)
{
    return b == 0x0D || b == 0x01 || b == 0x0B;
}

// Slots count from 1 here: 0x80 asks for slot 1 and 0xB1 (0x7F + 50) for slot 50; 0xB2 and above
// are no request.
bool isSlotRequest(std::uint8_t b)
{
    return b >= 0x80 && b <= 0x7F + slotCount;
}

// True, and one fewer left, when slot has a fault still to commit.
bool takeOne(std::map<int, int> &counts, int slot)
{
    const auto it = counts.find(slot);
    if (it == counts.end() || it->second <= 0)
        return false;
    --it->second;
    return true;
}

std::string hex2(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

std::string slotName(int index)
{
    return "slot " + std::to_string(index + 1) + " (index " + std::to_string(index) + ")";
}

}   // namespace

// The state and the log are held by reference and must outlive the controller; the faults are its
// own copy, because their counts are used up as replies go out.
Controller::Controller(ControllerState &state, Faults faults, Timing timing, ExchangeLog &log)
    : state_(state), faults_(std::move(faults)), timing_(timing), log_(log)
{
}

// The phase decides what a byte means: 0x80 asks for slot 1 when idle, begins a frame while one is
// due, is data inside a frame, and is ignored after a refusal.
std::vector<Answer> Controller::receive(std::uint8_t byte, bool garbled, TimePoint at)
{
    std::vector<Answer> out;
    switch (phase_) {
    case Phase::maybeSync:
    case Phase::inFrame:
        frame_.push_back(byte);
        frameGarbled_ = frameGarbled_ || garbled;
        phase_ = Phase::inFrame;
        // The deadline moves with every byte, so it limits the pause between bytes and not the
        // length of the whole frame.
        phaseDeadline_ = at + timing_.frameGap;
        if (frame_.size() == frameSize) {
            phase_ = Phase::idle;
            frame(out);
        }
        return out;
    case Phase::frameDue:
        if (isSyncByte(byte)) {
            // Resent synchronisation or the first byte of a frame: the
            // next byte, or the silence after this one, tells.
            flushIgnored();
            phase_ = Phase::maybeSync;
            frame_.assign(1, byte);
            frameGarbled_ = garbled;
            phaseDeadline_ = at + timing_.syncSilence;
        } else {
            startFrame(byte, garbled, at);
        }
        return out;
    case Phase::awaitSync:
        if (isSyncByte(byte))
            synchronisation(byte, garbled, false, out);
        else
            ignore(byte, garbled, at);
        return out;
    case Phase::idle:
        break;
    }
    if (isSyncByte(byte))
        synchronisation(byte, garbled, false, out);
    else if (isSlotRequest(byte))
        slotRequest(byte - 0x7F, garbled, out);
    else
        ignore(byte, garbled, at);
    return out;
}

std::vector<Answer> Controller::expire(TimePoint now)
{
    std::vector<Answer> out;
    if ((!ignored_.empty() || ignoredMore_ > 0) && now >= ignoredDeadline_)
        flushIgnored();
    if (phase_ == Phase::maybeSync && now >= phaseDeadline_) {
        // The byte is saved before frame_ is cleared. synchronisation() then sets the phase
        // itself, so a resent 0x01 leads back to frameDue and the frame may still come.
        const std::uint8_t byte = frame_[0];
        frame_.clear();
        phase_ = Phase::idle;
        synchronisation(byte, frameGarbled_, true, out);
    } else if (phase_ == Phase::inFrame && now >= phaseDeadline_) {
        flushIgnored();
        log_.received(frame_, "incomplete frame (" + std::to_string(frame_.size()) +
                                  " of 18 bytes): dropped" + refusedNote +
                                  (frameGarbled_ ? garbledNote : ""));
        // After 17 bytes and 200 ms of silence (the default gap) the frame is gone; a late 18th
        // byte is ignored unless it is a synchronisation byte.
        frame_.clear();
        phase_ = Phase::awaitSync;
    }
    return out;
}

std::optional<TimePoint> Controller::deadline() const
{
    std::optional<TimePoint> next;
    if (!ignored_.empty() || ignoredMore_ > 0)
        next = ignoredDeadline_;
    if (phase_ == Phase::maybeSync || phase_ == Phase::inFrame)
        next = next ? std::min(*next, phaseDeadline_) : phaseDeadline_;
    return next;
}

bool Controller::takeStateChanged()
{
    return std::exchange(changed_, false);
}

void Controller::startFrame(std::uint8_t byte, bool garbled, TimePoint at)
{
    flushIgnored();
    phase_ = Phase::inFrame;
    frame_.assign(1, byte);
    frameGarbled_ = garbled;
    phaseDeadline_ = at + timing_.frameGap;
}

void Controller::synchronisation(std::uint8_t byte, bool garbled, bool resent,
                                 std::vector<Answer> &out)
{
    flushIgnored();
    const std::string note = std::string(resent ? ", alone while a frame was due" : "") +
                             (garbled ? garbledNote : "");
    const std::uint8_t bytes[] = {byte};
    switch (byte) {
    case 0x0D:
        log_.received(bytes, "synchronisation 0x0D (connection)" + note);
        phase_ = Phase::idle;
        answer(out, nanoseconds(0), {0x0D}, "answer to synchronisation 0x0D");
        break;
    case 0x01:
        log_.received(bytes, "synchronisation 0x01 (a frame may follow)" + note);
        phase_ = Phase::frameDue;
        answer(out, nanoseconds(0), {0x01}, "answer to synchronisation 0x01");
        break;
    default: {
        log_.received(bytes, "synchronisation 0x0B (clock read)" + note);
        phase_ = Phase::idle;
        const CivilTime now = controllerTime(state_.clockOffset);
        ClockReply r = clockReply(now);
        std::string meaning = "answer 0xAA and the clock reply " + now.describe();
        if (faults_.badMonth) {
            r[3] = badMonthByte;
            meaning += ", month " + hex2(badMonthByte) + " (--bad-month)";
        }
        if (faults_.badWeekday) {
            r[6] = badWeekdayByte;
            meaning += ", weekday " + std::to_string(badWeekdayByte) + " (--bad-weekday)";
        }
        // Summed after the month and weekday faults, so those replies carry a matching checksum
        // around the wrong field. The checksum fault then adds one, which is wrong even when 0xFF
        // wraps to 0x00.
        r[7] = sumOf(r.data(), r.data() + 7);
        if (faults_.badClockCrc) {
            ++r[7];
            meaning += ", checksum wrong (--bad-clock-crc)";
        }
        std::vector<std::uint8_t> reply{0xAA};
        reply.insert(reply.end(), r.begin(), r.end());
        answer(out, nanoseconds(0), reply, meaning);
        break;
    }
    }
}

void Controller::slotRequest(int slot, bool garbled, std::vector<Answer> &out)
{
    flushIgnored();
    const std::uint8_t request[] = {static_cast<std::uint8_t>(0x7F + slot)};
    log_.received(request, "request for slot " + std::to_string(slot) + (garbled ? garbledNote : ""));
    const Frame &p = state_.programs[slot - 1];
    // Bytes 10 to 16 of the stored frame, seven in all, so the status, byte 16 there, is reply[6]
    // here. The checksum added below makes eight.
    std::vector<std::uint8_t> reply(p.begin() + frameStart, p.begin() + frameChecksum);
    std::string meaning = "slot " + std::to_string(slot) + ": start " +
                          std::to_string(reply[0] * 256 + reply[1]) + ", end " +
                          std::to_string(reply[2] * 256 + reply[3]) + ", status " + hex2(reply[6]);
    if (faults_.badStart.count(slot)) {
        // Day 11 of a used weekly-or-once program: the program must drop it.
        reply[0] = 0x3E;
        reply[1] = 0x00;
        // 0x3E00 is 15872 minutes, 32 past the start of day 11 (11 * 1440 = 15840). Status 0x08
        // becomes 0x01: used set, every day cleared. The checksum is taken afterwards and matches.
        reply[6] = static_cast<std::uint8_t>((reply[6] | statusUsed) & ~statusEveryDay);
        meaning += ", start replaced by 0x3E00, status " + hex2(reply[6]) + " (--bad-start)";
    }
    reply.push_back(sumOf(reply.data(), reply.data() + reply.size()));
    const auto damage = faults_.badSlotCrc.find(slot);
    if (damage != faults_.badSlotCrc.end() && damage->second > 0) {
        ++reply.back();
        --damage->second;
        meaning += ", checksum wrong (--bad-slot-crc, " + std::to_string(damage->second) + " more)";
    }
    faultyReply(slot, reply, meaning, out);
}

void Controller::faultyReply(int slot, const std::vector<std::uint8_t> &reply, const std::string &meaning,
                             std::vector<Answer> &out)
{
    nanoseconds delay{0};
    std::string late;
    if (const auto it = faults_.lateReplyMs.find(slot); it != faults_.lateReplyMs.end()) {
        delay = milliseconds(it->second);
        late = ", " + std::to_string(it->second) + " ms late (--late-reply)";
        // Erased once used, so only the first reply to this slot is late, whereas the faults below
        // count down.
        faults_.lateReplyMs.erase(it);
    }
    // For the 8 bytes of a reply, half is 4. Split and stray exclude each other in one reply: when
    // a split is taken, the stray count is left for a later request.
    const auto half = reply.begin() + std::ptrdiff_t(reply.size() / 2);
    if (takeOne(faults_.splitReply, slot)) {
        answer(out, delay, {reply.begin(), half}, meaning + late + ", first half (--split-reply)");
        answer(out, delay + std::ptrdiff_t(reply.size() / 2) * timing_.byteTime + milliseconds(splitPauseMs),
               {half, reply.end()}, "its second half, after a pause of " + std::to_string(splitPauseMs) + " ms");
    } else if (takeOne(faults_.strayInReply, slot)) {
        std::vector<std::uint8_t> bytes(reply.begin(), half);
        // Noise that happened to leave the first eight bytes sound would
        // make the reply look taken: another value then.
        std::uint8_t stray = strayByte;
        // With the stray byte fifth, reply[6] arrives eighth, where the checksum belongs. If the
        // first six bytes sum to 0x10, a stray of 0x05 and a reply[6] of 0x15 would pass; one less
        // breaks the match.
        if (std::uint8_t(sumOf(reply.data(), reply.data() + 6) + stray) == reply[6])
            --stray;
        bytes.push_back(stray);
        bytes.insert(bytes.end(), half, reply.end());
        answer(out, delay, bytes, meaning + late + ", stray byte " + hex2(stray) + " after byte 4 (--stray-in-reply)");
    } else {
        answer(out, delay, reply, meaning + late);
    }
    if (takeOne(faults_.doubleReply, slot))
        answer(out, delay, reply, "the same reply again, at once (--double-reply)");
    // Twelve byte times for a reply of 8: eight for the first copy to cross the line, four of
    // pause.
    if (takeOne(faults_.doubleReplyGap, slot))
        answer(out, delay + std::ptrdiff_t(reply.size() + reply.size() / 2) * timing_.byteTime, reply,
               "the same reply again, after half a reply's pause (--double-reply-gap)");
    if (takeOne(faults_.strayAfterReply, slot))
        answer(out, delay, {std::uint8_t(strayByte)}, "stray byte after the reply (--stray-after-reply)");
}

// The first byte alone picks the kind: 0x00 to 0x31 is a program for that slot index, the two
// markers choose clock and SEEPROM. Each handler logs and answers for itself, and its result only
// picks the next phase.
void Controller::frame(std::vector<Answer> &out)
{
    flushIgnored();
    Frame f{};
    std::copy(frame_.begin(), frame_.end(), f.begin());
    frame_.clear();
    const std::string suffix = frameGarbled_ ? garbledNote : "";
    bool taken = false;
    if (f[0] < slotCount)
        taken = programFrame(f, suffix, out);
    else if (f[0] == clockMarker)
        taken = clockFrame(f, suffix, out);
    else if (f[0] == seepromMarker)
        taken = seepromFrame(f, suffix, out);
    else
        log_.received(f, "frame beginning " + hex2(f[0]) + ": no slot index 0-49, no clock or SEEPROM "
                         "frame; not stored, not acknowledged" + std::string(refusedNote) + suffix);
    phase_ = taken ? Phase::idle : Phase::awaitSync;
}

bool Controller::programFrame(const Frame &f, const std::string &suffix, std::vector<Answer> &out)
{
    const int index = f[0];
    const std::string problem = programFrameProblem(f);
    if (!problem.empty()) {
        log_.received(f, "program frame for " + slotName(index) + ": " + problem +
                             "; not stored, not acknowledged" + refusedNote + suffix);
        return false;
    }
    // The frame is kept whole, as it came, since slotRequest() cuts its reply from it. It is
    // stored before the acknowledgement is chosen, so a bad acknowledgement still leaves the
    // program changed.
    state_.programs[index] = f;
    changed_ = true;
    log_.received(f, "program frame for " + slotName(index) + ": stored" + suffix);
    if (faults_.badAck)
        answer(out, nanoseconds(0), {badAckByte}, "acknowledgement " + hex2(badAckByte) + " instead of FE (--bad-ack)");
    else
        answer(out, nanoseconds(0), {0xFE}, "acknowledgement");
    return true;
}

bool Controller::clockFrame(const Frame &f, const std::string &suffix, std::vector<Answer> &out)
{
    std::string problem;
    const auto time = clockFromFrame(f, problem);
    if (!time) {
        log_.received(f, "clock frame: " + problem + "; clock not set, not acknowledged" + refusedNote +
                             suffix);
        return false;
    }
    // Only the difference is kept, so the clock goes on running with the host's: set to 10:05:00
    // when the host reads 10:00:00, the offset is 300 seconds. A time can be accepted with a
    // remark in problem, which the log then shows.
    state_.clockOffset = secondsOf(*time) - hostLocalSeconds();
    changed_ = true;
    log_.received(f, "clock frame: clock set to " + time->describe() +
                         (problem.empty() ? "" : " (" + problem + ")") + suffix);
    if (faults_.badAck)
        answer(out, nanoseconds(0), {badAckByte}, "acknowledgement " + hex2(badAckByte) + " instead of FE (--bad-ack)");
    else
        answer(out, nanoseconds(0), {0xFE}, "acknowledgement");
    return true;
}

bool Controller::seepromFrame(const Frame &f, const std::string &suffix, std::vector<Answer> &out)
{
    const int k = f[1];
    const std::string problem = seepromFrameProblem(f);
    if (!problem.empty()) {
        log_.received(f, "SEEPROM frame: " + problem + "; not answered" + refusedNote + suffix);
        return false;
    }
    log_.received(f, "SEEPROM frame for slot index " + std::to_string(k) + suffix);
    if (faults_.noEcho) {
        log_.note("no echo of slot index " + std::to_string(k) + " (--no-echo)");
        // True although nothing is answered: the frame itself was accepted, so the next phase is
        // idle. Neither this fault nor no89 touches the EEPROM copy.
        return true;
    }
    const std::uint8_t index = static_cast<std::uint8_t>(k);
    answer(out, nanoseconds(0), {index}, "SEEPROM: echo of slot index " + std::to_string(k));
    if (faults_.no89) {
        log_.note("slot index " + std::to_string(k) + " is never reported written (--no-89)");
        return true;
    }
    // The copy is made at once, while the reports follow later. Both delays count from the frame:
    // by default 0x89 after 40 ms and the verification byte after 60 ms.
    state_.eeprom[k] = state_.programs[k];
    changed_ = true;
    answer(out, timing_.eepromWrite, {0x89}, "SEEPROM: slot index " + std::to_string(k) + " written");
    if (faults_.badVerify)
        answer(out, timing_.eepromWrite + timing_.eepromVerify, {badVerifyByte},
               "SEEPROM: verification byte " + hex2(badVerifyByte) + " instead of 9A (--bad-verify)");
    else
        answer(out, timing_.eepromWrite + timing_.eepromVerify, {0x9A},
               "SEEPROM: slot index " + std::to_string(k) + " verified");
    return true;
}

// Every reply passes here, so mute, slowness and noise apply to all of them. A muted reply is only
// logged; the state and the phase move on as if it were sent.
void Controller::answer(std::vector<Answer> &out, nanoseconds delay, std::vector<std::uint8_t> bytes,
                        std::string meaning)
{
    if (faults_.mute) {
        log_.note("not sent (--mute): " + hexBytes(bytes) + " " + meaning);
        return;
    }
    delay += milliseconds(faults_.slowMs);
    // Noise is a separate entry ahead of the bytes with the same delay, once per call, so a split
    // reply gets it before both halves. For 3 it is 00 FF 00.
    if (faults_.noise > 0) {
        std::vector<std::uint8_t> noise;
        for (int i = 0; i < faults_.noise; ++i)
            noise.push_back(i % 2 ? 0xFF : 0x00);
        out.push_back({delay, std::move(noise), "noise (--noise)"});
    }
    out.push_back({delay, std::move(bytes), std::move(meaning)});
}

void Controller::ignore(std::uint8_t byte, bool garbled, TimePoint at)
{
    if (ignored_.empty() && !ignoredShown_)
        ignoredAfterRefusal_ = phase_ == Phase::awaitSync;
    ignoredDeadline_ = at + timing_.frameGap;
    if (ignoredShown_) {
        ++ignoredMore_;
        return;
    }
    ignored_.push_back(byte);
    ignoredGarbled_ = ignoredGarbled_ || garbled;
    // A run of 40 bytes gives one line with 32 as soon as the 32nd arrives, then a note of 8 more
    // once flushIgnored() runs.
    if (ignored_.size() >= ignoredLine) {
        logIgnored();
        ignoredShown_ = true;
    }
}

void Controller::logIgnored()
{
    log_.received(ignored_, std::string(ignoredAfterRefusal_ ? "ignored: waiting for a synchronisation"
                                                             : "ignored: no synchronisation, request or frame") +
                                (ignoredGarbled_ ? garbledNote : ""));
    ignored_.clear();
}

// Called before anything else is logged, so that the ignored run stands ahead of what ended it.
// With nothing pending it logs nothing and just resets the marks.
void Controller::flushIgnored()
{
    if (!ignored_.empty())
        logIgnored();
    if (ignoredMore_ > 0)
        log_.note("and " + std::to_string(ignoredMore_) + " more bytes ignored");
    ignoredShown_ = false;
    ignoredMore_ = 0;
    ignoredGarbled_ = false;
}

}   // namespace sim
