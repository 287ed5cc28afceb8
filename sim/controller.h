// The controller's side of the protocol: what it makes of the bytes that
// arrive, and what it answers.
//
// Telling a synchronisation from a frame: frames are taken only after an
// answered 0x01 synchronisation, and a frame's 18 bytes come back to back.
// The frames of slot indices 1, 11 and 13 begin with 0x01, 0x0B and 0x0D,
// so while a frame is due, one of those bytes followed by silence (no next
// byte within `Timing::syncSilence`) is a resent synchronisation and is
// answered as one; followed at once by more bytes it begins a frame. Any
// other byte begins one at once, whatever it is, so that all 18 bytes of a
// frame are taken as frame bytes even when it is refused.
//
// After a refused or incomplete frame nothing is taken but a
// synchronisation: the bytes between are leftovers of the frame.
#pragma once

#include "controller_state.h"
#include "exchange_log.h"
#include "faults.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

using SteadyClock = std::chrono::steady_clock;
using TimePoint = SteadyClock::time_point;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// One message to send, `delay` after the moment of what it answers.
struct Answer {
    nanoseconds delay{0};
    std::vector<std::uint8_t> bytes;
    std::string meaning;
};

struct Timing {
    nanoseconds syncSilence = milliseconds(10);
    // The longest pause between two bytes of one frame.
    nanoseconds frameGap = milliseconds(200);
    // Writing one slot into the EEPROM, then reading it back to compare.
    nanoseconds eepromWrite = milliseconds(40);
    nanoseconds eepromVerify = milliseconds(20);
    // One byte on the line, for faults timed in bytes.
    nanoseconds byteTime{0};
};

class Controller {
public:
    Controller(ControllerState &state, Faults faults, Timing timing, ExchangeLog &log);

    // A byte has arrived at `at`; `garbled` when it came at other settings.
    std::vector<Answer> receive(std::uint8_t byte, bool garbled, TimePoint at);
    // Time has come to `now` with no byte: silences decide.
    std::vector<Answer> expire(TimePoint now);
    // When expire() should be called next.
    std::optional<TimePoint> deadline() const;

    // True once after every change of the state.
    bool takeStateChanged();

private:
    enum class Phase { idle, frameDue, maybeSync, inFrame, awaitSync };

    void synchronisation(std::uint8_t byte, bool garbled, bool resent, std::vector<Answer> &out);
    void slotRequest(int slot, bool garbled, std::vector<Answer> &out);
    // The reply as the slot's faults still to commit send it.
    void faultyReply(int slot, const std::vector<std::uint8_t> &reply, const std::string &meaning,
                     std::vector<Answer> &out);
    void frame(std::vector<Answer> &out);
    // Each false when the frame is refused.
    bool programFrame(const Frame &f, const std::string &suffix, std::vector<Answer> &out);
    bool clockFrame(const Frame &f, const std::string &suffix, std::vector<Answer> &out);
    bool seepromFrame(const Frame &f, const std::string &suffix, std::vector<Answer> &out);

    void answer(std::vector<Answer> &out, nanoseconds delay, std::vector<std::uint8_t> bytes,
                std::string meaning);
    void ignore(std::uint8_t byte, bool garbled, TimePoint at);
    void logIgnored();
    void flushIgnored();
    void startFrame(std::uint8_t byte, bool garbled, TimePoint at);

    ControllerState &state_;
    Faults faults_;
    Timing timing_;
    ExchangeLog &log_;

    Phase phase_ = Phase::idle;
    std::vector<std::uint8_t> frame_;
    bool frameGarbled_ = false;
    TimePoint phaseDeadline_{};

    // A run of bytes that mean nothing here: its first bytes logged on one
    // line, the rest only counted, so that a flood of them adds two lines.
    std::vector<std::uint8_t> ignored_;
    bool ignoredShown_ = false;
    long ignoredMore_ = 0;
    bool ignoredGarbled_ = false;
    bool ignoredAfterRefusal_ = false;
    TimePoint ignoredDeadline_{};

    bool changed_ = false;
};

}   // namespace sim
