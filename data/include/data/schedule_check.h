#ifndef DATA_SCHEDULE_CHECK_H
#define DATA_SCHEDULE_CHECK_H

#include <array>
#include <vector>

#include "data/program_time.h"
#include "data/record.h"
#include "data/valid_ranges.h"

// What is wrong or doubtful in a set of 50 slots, as data; the command line
// words it.

enum class FindingKind {
    outOfRange,           // a field of bytes 0-9 outside its range
    controllerMismatch,   // bytes 10-17 not what bytes 0-9 give (STATUS_RUN aside)
    doesNothing,          // no output, or switch-on and switch-off at one moment without timing
    overlap,              // two programs on one output at the same time
    sameProgram,          // slots holding the same program
};

// One stretch of an overlap: both programs are on from start to end (the
// WeekSpan rules). Each program's span there switches off at its own
// moment; the earlier one ends the output. A program on all week long
// never switches off.
inline constexpr int neverOff = -1;

struct OverlapPart {
    int start;
    int end;
    int firstOff;    // of slots[0]'s span, or neverOff
    int secondOff;   // of slots[1]'s span, or neverOff
};

struct Finding {
    FindingKind kind = FindingKind::outOfRange;
    std::vector<int> slots;   // ascending; one slot but for overlap (two) and sameProgram (two or more)

    RangeFault range{};                // outOfRange
    std::array<unsigned char, 8> stored{}, derived{};   // controllerMismatch: bytes 10-17
    bool noOutput = false;             // doesNothing
    bool noDuration = false;           // doesNothing: the moment is onMoment
    bool everyDay = false;             // doesNothing: onMoment is a time of day, on every day
    int onMoment = 0;
    int output = 0;                    // overlap: 1-3
    std::vector<OverlapPart> parts;    // overlap, from Monday 00:00 on
};

// The findings for the records of slots 1-50, by kind in the order above,
// then by slot. Ranges and controller bytes are judged on every slot (an
// empty one on its slot number and day only); the other kinds only among
// the programs the week picture draws. Two slots holding the same program
// are one sameProgram finding, not an overlap as well.
std::vector<Finding> checkSchedule(const unsigned char records[programCount][recordLength]);

#endif
