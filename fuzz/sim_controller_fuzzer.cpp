// The simulator's controller on any stream of bytes and pauses: byte pairs,
// a byte that arrives and the pause before the next one (0-255 ms). It
// never stores a frame the rules refuse, keeps every slot under its own
// index, and every answer has bytes.
#include "fuzz_check.h"

#include "controller.h"
#include "frame_rules.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string error;
    static sim::ExchangeLog log("/dev/null", error);
    sim::ControllerState state;
    sim::Controller controller(state, sim::Faults{}, sim::Timing{}, log);
    sim::TimePoint now{};
    const auto check = [&](const std::vector<sim::Answer> &answers) {
        for (const sim::Answer &a : answers)
            FUZZ_CHECK(!a.bytes.empty());
    };
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        check(controller.receive(data[i], false, now));
        const sim::TimePoint next = now + std::chrono::milliseconds(data[i + 1]);
        // Silences that end before the next byte, in their order, as the
        // simulator's loop has them.
        for (auto due = controller.deadline(); due && *due <= next; due = controller.deadline()) {
            FUZZ_CHECK(*due >= now);
            now = *due;
            check(controller.expire(now));
        }
        now = next;
        if (controller.takeStateChanged()) {
            for (int k = 0; k < sim::slotCount; ++k) {
                FUZZ_CHECK(state.programs[k][0] == k);
                FUZZ_CHECK(sim::programFrameProblem(state.programs[k]).empty());
            }
        }
    }
    return 0;
}
