// The controller's clock: the host's local time plus an offset that a
// clock frame sets, and the reply it gives when asked.
#pragma once

#include "controller_state.h"

#include <array>
#include <cstdint>
#include <string>

namespace sim {

struct CivilTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // 0 = Sunday.
    int weekday() const;
    // "2024-12-31 Tue 09:05"
    std::string describe() const;
};

// Seconds from 1970-01-01 00:00 of a calendar without time zones.
std::int64_t secondsOf(const CivilTime &t);
CivilTime civilAt(std::int64_t seconds);
// The host's local time on that calendar.
std::int64_t hostLocalSeconds();

CivilTime controllerTime(std::int64_t offset);

// Minute, hour, day, month, century, year, weekday (BCD), checksum.
using ClockReply = std::array<std::uint8_t, 8>;
ClockReply clockReply(const CivilTime &t);

// Month 1-12.
int daysInMonth(int year, int month);

}   // namespace sim
