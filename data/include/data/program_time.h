#ifndef DATA_PROGRAM_TIME_H
#define DATA_PROGRAM_TIME_H

#include <array>
#include <vector>

#include "data/record.h"

// The programs as time: when in the week each output is on. This is our
// reading of the record, not the controller's firmware (nothing says how it
// runs them):
// - a program of day d (0-6) is on from its switch-on moment to the first
//   switch-off moment after it in the week, wrapping from Saturday to
//   Sunday; equal moments make no span, or with timing a pulse of its
//   seconds;
// - an every-day program (day 7) from its switch-on to its switch-off time
//   on each of the seven days, across midnight where the switch-off time is
//   earlier (it repeats every day already, whatever its repeat type says);
// - daily repetition with count N: the span on its day and the N-1 days
//   after it; weekly repetition (any count) and none: once in the week.
// Times are seconds from Sunday 00:00.

inline constexpr int minuteSeconds = 60;
inline constexpr int daySeconds = 24 * 60 * minuteSeconds;
inline constexpr int weekSeconds = 7 * daySeconds;

// Where an output is on: 0 <= start < weekSeconds, start < end. A span that
// runs past Saturday midnight is not split: its end lies beyond
// weekSeconds, on the next Sunday, so that end is always the switch-off
// moment. A program on all week long has the one span 0 to weekSeconds.
struct WeekSpan {
    int start;
    int end;

    bool allWeek() const { return end - start >= weekSeconds; }
};

enum class SpanVerdict {
    drawn,                // in the picture (perhaps with no span at all)
    empty,                // day 8: never on
    outOfRange,           // bytes 0-9 outside their ranges: left out
    controllerMismatch,   // bytes 10-17 not what bytes 0-9 give: left out
};

struct ProgramTime {
    int slot = 0;
    SpanVerdict verdict = SpanVerdict::empty;
    unsigned outputs = 0;        // bit 0 output 1 ... bit 2 output 3
    int timingSeconds = 0;       // 1-59: every span is a pulse of this length
    std::vector<WeekSpan> spans; // by start, disjoint and not touching; the same on each output it drives

    bool drives(int output) const { return output >= 1 && output <= 3 && (outputs >> (output - 1)) & 1u; }
    bool drawn() const { return verdict == SpanVerdict::drawn; }
};

// Out of range first, then empty, then the controller bytes.
SpanVerdict spanVerdict(const unsigned char *record, int slot);

// The record at slot (1-50). Only a drawn program has spans and outputs.
ProgramTime programTime(const unsigned char *record, int slot);

using WeekSchedule = std::array<ProgramTime, programCount>;

// The 50 records in slot order.
WeekSchedule weekSchedule(const unsigned char records[programCount][recordLength]);

// Joins spans that overlap or touch, across the week's end too. The result
// keeps the WeekSpan rules and is sorted by start.
std::vector<WeekSpan> joinSpans(std::vector<WeekSpan> spans);

// Seconds of [from, to) (from <= to, both within 0..2 weeks) that the
// spans cover, the spans taken round the week.
int coveredSeconds(const std::vector<WeekSpan> &spans, int from, int to);

#endif
