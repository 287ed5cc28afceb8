#ifndef DATA_VALID_RANGES_H
#define DATA_VALID_RANGES_H

#include <vector>

#include "data/record.h"

// What a record may hold: bytes 0-9 within what the editor can store, bytes
// 10-17 what the derivation makes of them. The one table behind the check,
// the CSV import and the week picture.

struct ValueRange {
    unsigned low;
    unsigned high;
    constexpr bool holds(unsigned v) const { return v >= low && v <= high; }
};

// The fields of bytes 0-9, in byte order (sismet gives two).
enum class RecordField {
    slotNumber,
    onDay,
    onHour,
    onMinute,
    offDay,
    offHour,
    offMinute,
    repeatType,      // bits 0-1 of sismet
    timingSeconds,   // bits 2-7 of sismet
    repeatCount,
    outputs,
};

namespace valid {

inline constexpr ValueRange slot{1, programCount};
inline constexpr ValueRange onDay{0, 8};
inline constexpr unsigned everyDay = 7;
inline constexpr unsigned emptyDay = 8;
inline constexpr ValueRange offDay{0, 6};          // a weekday program's switch-off day
inline constexpr ValueRange everyDayOffDay{7, 7};   // an every-day program's
inline constexpr ValueRange hour{0, 23};
inline constexpr ValueRange minute{0, 59};
inline constexpr ValueRange repeatType{0, 2};       // none, daily, weekly
// Timing exists only where the switch-off day and time equal the switch-on
// ones: the derivation drops it otherwise.
inline constexpr ValueRange timing{0, 59};          // 0: no timing
inline constexpr ValueRange noTiming{0, 0};
// Index: repeat type. Weekly 4 is every week.
inline constexpr ValueRange repeatCount[3] = {{1, 1}, {1, 6}, {1, 4}};
inline constexpr unsigned everyWeek = 4;
inline constexpr ValueRange outputs{0, 7};

} // namespace valid

// Bytes 0-9 as numbers. Text read from outside (the CSV import) may give
// values no byte holds; the table judges them all the same.
struct ProgramFields {
    unsigned slot = 0;
    unsigned onDay = 0, onHour = 0, onMinute = 0;
    unsigned offDay = 0, offHour = 0, offMinute = 0;
    unsigned repeatType = 0, timingSeconds = 0, repeatCount = 0;
    unsigned outputs = 0;

    unsigned value(RecordField f) const;
    bool momentsEqual() const { return onDay == offDay && onHour == offHour && onMinute == offMinute; }
};

ProgramFields fieldsOf(const unsigned char *record);

// Bytes 0-9 of the fields; every value must fit its bits (as the table's do).
void storeFields(const ProgramFields &f, unsigned char *record);

// What field f may hold in this program at slot (1-50): the switch-off day,
// the timing and the repeat count depend on other fields.
ValueRange allowedRange(RecordField f, const ProgramFields &p, int slot);

struct RangeFault {
    RecordField field;
    unsigned value;
    ValueRange allowed;
    unsigned onDay;        // the context of the switch-off day rule
    unsigned repeatType;   // the context of the repeat count rule
};

// The fields outside their ranges, in byte order. An empty slot (day 8) is
// judged on its slot number and day alone: what else it holds is never used.
std::vector<RangeFault> rangeFaults(const ProgramFields &p, int slot);
std::vector<RangeFault> rangeFaults(const unsigned char *record, int slot);

// Bytes 10-17 as the derivation makes them from bytes 0-9, with the
// record's STATUS_RUN bit kept (and the checksum counting it).
void derivedControllerBytes(const unsigned char *record, unsigned char out[8]);

// Bytes 10-17 are the derived ones, STATUS_RUN aside.
bool controllerBytesAgree(const unsigned char *record);

#endif
