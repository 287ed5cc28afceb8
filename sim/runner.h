// The simulator's main loop: bytes in and out of the line at line rate,
// the controller's timers, saving the state, stopping on a signal. It
// waits in ppoll() until the next thing is due and never spins.
//
// Its memory stays bounded whatever the program does: bytes that wait for
// the line rate fill a queue of `inputLimit` bytes and what comes beyond it
// is dropped, as a UART overruns; answers that wait for the line fill
// `outputLimit` bytes, and while they do, the controller takes nothing
// more (the input queue fills instead).
#pragma once

#include "controller.h"
#include "exchange_log.h"
#include "options.h"
#include "serial_line.h"
#include "state_saver.h"

#include <array>
#include <deque>
#include <optional>

namespace sim {

// The controller's timing for a line at `line`.
Timing timingFor(const LineSettings &line, bool fast);

// Blocks the signals the loop takes (INT, TERM and HUP stop it, USR1 asks
// for a log mark), so that they wait for it; called first thing, before
// any thread starts, so that every thread keeps them blocked.
void blockLoopSignals();

constexpr std::size_t inputLimit = 4096;
constexpr std::size_t outputLimit = 4096;

class Runner {
public:
    Runner(SerialLine &line, Controller &controller, ControllerState &state, const Options &options,
           ExchangeLog &log);

    // Until a signal stops it, the line drops or fails; the exit status.
    int run();

private:
    struct InByte {
        std::uint8_t byte;
        bool garbled;
        TimePoint arrival;
    };
    // The bytes not yet taken, in a ring of inputLimit made once: a flood
    // costs no allocation.
    class InputQueue {
    public:
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        const InByte &front() const { return ring_[head_]; }
        // Nothing when full; the caller drops and counts.
        void push(const InByte &b)
        {
            if (count_ < inputLimit)
                ring_[(head_ + count_++) % inputLimit] = b;
        }
        void pop()
        {
            head_ = (head_ + 1) % inputLimit;
            --count_;
        }

    private:
        std::array<InByte, inputLimit> ring_{};
        std::size_t head_ = 0, count_ = 0;
    };
    struct OutMessage {
        std::vector<std::uint8_t> bytes;
        std::string meaning;
        TimePoint notBefore;
        std::size_t next = 0;
        std::vector<std::uint8_t> onLine;   // as they left, garbled or not
        bool garbled = false;
    };

    bool readLine(TimePoint now);
    void overrunOver(const char *when);
    void deliver(TimePoint now);
    void enqueue(std::vector<Answer> answers, TimePoint base);
    std::optional<TimePoint> nextWrite() const;
    bool writeDue(TimePoint now);
    void saveIfDue(TimePoint now);
    // The marks asked for, once nothing is on its way in or out and no
    // silence is being timed: every line the exchange so far gives is logged.
    void markIfAtRest();
    std::optional<TimePoint> nextWake() const;
    // True when bytes between us and the program come out garbled; logs
    // every change of the program's settings.
    bool garbling(nanoseconds *peerByte = nullptr);
    int finish(int status, const std::string &why);

    SerialLine &line_;
    Controller &controller_;
    ControllerState &state_;
    const Options &options_;
    ExchangeLog &log_;
    const nanoseconds byteTime_;

    InputQueue input_;
    TimePoint lastArrival_{};
    long received_ = 0;
    bool dropped_ = false;
    // Bytes dropped on a full input queue since it last had room.
    long overrun_ = 0;

    std::deque<OutMessage> output_;
    std::size_t outputBytes_ = 0;
    // The controller takes nothing while the answers fill outputLimit, and
    // takes again once half of them are out.
    bool holding_ = false;
    TimePoint lineFreeAt_{};
    bool waitWritable_ = false;

    std::optional<PeerSettings> lastPeer_;
    bool dirty_ = false;
    std::optional<TimePoint> saveAt_;
    StateSaver saver_;
    int marksAsked_ = 0;
    long marks_ = 0;
};

}   // namespace sim
