/*
 * Checks the three kinds of frame field by field and describes the first thing wrong in words for
 * the log. The two functions that return a string give an empty one for an acceptable frame;
 * clockFromFrame() returns the time instead, and nothing when it refuses. The checksum comes
 * first, so damage it covers is reported as such and not as a bad field.
 */
#include "frame_rules.h"

#include "bcd.h"

#include <cstdio>

namespace sim {

namespace {

// Bytes of a program frame before the controller's own form.
constexpr int onDay = 1, onHour = 2, onMinute = 3, offDay = 4, offHour = 5, offMinute = 6;
constexpr int outputs = 9;
constexpr int frameEnd = 12, frameOutputsAndCount = 14;

std::string hex2(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

std::string checksumProblem(std::uint8_t got, std::uint8_t sum)
{
    return "checksum " + hex2(got) + ", should be " + hex2(sum);
}

// A BCD byte within 0..last; empty when it is one.
std::string bcdProblem(const char *what, std::uint8_t byte, int last)
{
    // There are two ways to fail: with a limit of 59, 0x5A has no decimal low digit, while 0x60 is
    // BCD but too large.
    const auto value = fromBcd(byte);
    if (value && *value <= last)
        return "";
    return std::string(what) + " " + hex2(byte) + " is not BCD 00-" + std::to_string(last);
}

int word(const Frame &f, int at)
{
    return f[at] * 256 + f[at + 1];
}

}   // namespace

// The checksum covers bytes 10-16 only, so damage in the earlier bytes can show only through the
// range checks that follow.
std::string programFrameProblem(const Frame &f)
{
    const std::uint8_t sum = sumOf(f.data() + frameStart, f.data() + frameChecksum);
    if (f[frameChecksum] != sum)
        return checksumProblem(f[frameChecksum], sum);
    // Only the switch-on day may carry the empty mark; emptyProgram() writes 0xFF there and leaves
    // the switch-off day 0.
    if (f[onDay] > everyDay && f[onDay] != emptyDay)
        return "switch-on day " + hex2(f[onDay]) + " is not 00-07 or FF";
    if (f[offDay] > everyDay)
        return "switch-off day " + hex2(f[offDay]) + " is not 00-07";
    const struct {
        const char *what;
        int at, last;
    } times[] = {{"switch-on hour", onHour, lastHour},
                 {"switch-on minute", onMinute, lastMinute},
                 {"switch-off hour", offHour, lastHour},
                 {"switch-off minute", offMinute, lastMinute}};
    for (const auto &t : times) {
        std::string problem = bcdProblem(t.what, f[t.at], t.last);
        if (!problem.empty())
            return problem;
    }
    if (f[outputs] > allOutputs)
        return "outputs " + hex2(f[outputs]) + " is not 00-07";
    // A program in use as the controller runs it; the status of an empty
    // slot is 0, and its minutes are not looked at.
    if (f[frameStatus] != 0) {
        // An every-day program counts its minutes within a day, others within the week; the limit
        // itself is already too large.
        const int limit = f[frameStatus] & statusEveryDay ? minutesPerDay : minutesPerWeek;
        if (word(f, frameStart) >= limit || word(f, frameEnd) >= limit)
            return "start " + std::to_string(word(f, frameStart)) + " or end " +
                   std::to_string(word(f, frameEnd)) + " is not a minute of the " +
                   (limit == minutesPerDay ? "day" : "week");
        // The outputs sit in the upper four bits of this byte: 0x73 gives 7.
        if ((f[frameOutputsAndCount] >> 4) > allOutputs)
            return "outputs " + hex2(f[frameOutputsAndCount] >> 4) + " in byte 14 is not 0-7";
    }
    return "";
}

std::string seepromFrameProblem(const Frame &f)
{
    const int k = f[1];
    const std::uint8_t sum = sumOf(f.data() + 1, f.data() + 8);
    if (f[8] != sum)
        return checksumProblem(f[8], sum);
    // The controller indexes its slots with this value, so one that is too large has to be refused
    // here.
    if (k >= slotCount)
        return "slot index " + std::to_string(k) + " out of range";
    // For slot index 2 the positions must be 2 * 18 + 10 = 46 and 2 * 19 = 38.
    if (word(f, 2) != k * 18 + 10 || word(f, 4) != k * 19 || f[6] != 0 || f[7] != 0)
        return "the positions do not belong to slot index " + std::to_string(k);
    for (int i = 9; i < frameSize; ++i)
        if (f[i] != 0)
            return "byte " + std::to_string(i) + " is " + hex2(f[i]) + ", not 00";
    return "";
}

// `problem` is filled on refusal, but also when a time is returned whose weekday was wrong; the
// returned value tells the two apart.
std::optional<CivilTime> clockFromFrame(const Frame &f, std::string &problem)
{
    const std::uint8_t sum = sumOf(f.data() + 1, f.data() + 8);
    if (f[8] != sum) {
        problem = checksumProblem(f[8], sum);
        return std::nullopt;
    }
    // Bytes 11-17 are filler: whatever the program's buffer held.
    for (int i : {9, 10}) {
        if (f[i] != 0) {
            problem = "byte " + std::to_string(i) + " is " + hex2(f[i]) + ", not 00";
            return std::nullopt;
        }
    }
    const char *const names[] = {"minute", "hour", "day", "month", "century", "year", "weekday"};
    int v[7];
    for (int i = 0; i < 7; ++i) {
        const auto digits = fromBcd(f[1 + i]);
        if (!digits) {
            problem = std::string(names[i]) + " is not BCD";
            return std::nullopt;
        }
        v[i] = *digits;
    }
    CivilTime t;
    t.minute = v[0];
    t.hour = v[1];
    t.day = v[2];
    t.month = v[3];
    // Century 20 and year 24 give 2024.
    t.year = v[4] * 100 + v[5];
    // The month is tested before daysInMonth() is called, so that call only sees a month within
    // range.
    if (t.minute > lastMinute || t.hour > lastHour || t.month < firstMonth || t.month > lastMonth ||
        t.day < 1 || t.day > daysInMonth(t.year, t.month) || v[6] > lastWeekday) {
        problem = "no such date or time";
        return std::nullopt;
    }
    if (v[6] != t.weekday())
        problem = "its weekday " + std::to_string(v[6]) + " is not the date's; the date wins";
    return t;
}

}   // namespace sim
