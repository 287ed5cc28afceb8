// What the controller takes in a frame: the range of every field, checked
// before anything is stored or answered. The program builds its frames from
// records its editor keeps within these ranges, so a frame outside them is
// damaged or comes from something else, and is refused whole.
#pragma once

#include "controller_state.h"
#include "sim_clock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

// Days: 0 Sunday to 6 Saturday, 7 every day. An empty slot's switch-on day
// travels as 0xFF.
constexpr int lastWeekday = 6;
constexpr int everyDay = 7;
constexpr std::uint8_t emptyDay = 0xFF;
constexpr int lastHour = 23;
constexpr int lastMinute = 59;
constexpr int firstMonth = 1;
constexpr int lastMonth = 12;
// Bits 0-2: outputs 1 to 3.
constexpr int allOutputs = 7;

// Start and end minutes of a program in use: of the week, or of the day
// for an every-day program.
constexpr int minutesPerDay = 1440;
constexpr int minutesPerWeek = 7 * minutesPerDay;

// Byte 0 of the frames that are not program frames.
constexpr std::uint8_t clockMarker = 0xFF;
constexpr std::uint8_t seepromMarker = 0xFC;

// Why a program frame (byte 0 below slotCount) is refused; empty when it
// is taken.
std::string programFrameProblem(const Frame &f);
// The same for a SEEPROM frame (byte 0 seepromMarker).
std::string seepromFrameProblem(const Frame &f);
// The time a clock frame sets (seconds 0), or none with the reason. A
// weekday that is not the date's is only noted in `problem`: the date wins.
std::optional<CivilTime> clockFromFrame(const Frame &f, std::string &problem);

}   // namespace sim
