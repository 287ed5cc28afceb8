// Sets of 50 slots for the tests of the week, the check and the CSV import:
// the list's examples among empty slots, all 50 slots in use, and random
// programs as the editor stores them.
#ifndef TESTS_SCHEDULE_FIXTURES_H
#define TESTS_SCHEDULE_FIXTURES_H

#include <array>
#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

#include "data/record.h"
#include "data/valid_ranges.h"
#include "program_records.h"

struct Slots {
    unsigned char r[programCount][recordLength];

    // Default empty slots, then each record in the slot its byte 0 names.
    Slots(std::initializer_list<Record> records = {})
    {
        for (int j = 0; j < programCount; ++j) {
            const Record e = blankSlot(j + 1);
            std::memcpy(r[j], e.data(), recordLength);
        }
        for (const Record &x : records)
            put(x[rec::sno], x);
    }
    void put(int slot, const Record &x) { std::memcpy(r[slot - 1], x.data(), recordLength); }
    Record at(int slot) const
    {
        Record x;
        std::memcpy(x.data(), r[slot - 1], recordLength);
        return x;
    }
};

// The six example programs of the list (slots 3, 7, 9, 12, 20, 45).
inline Slots examples()
{
    return Slots{example3(), example7(), example9(), example12(), example20(), example45()};
}

// A program the editor could store, in slot, derived.
inline Record randomProgram(std::mt19937 &rng, int slot)
{
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    const int day = pick(8);
    const int type = pick(3);
    const int count = type == 0 ? 1 : 1 + pick(int(valid::repeatCount[type].high));
    const int hour = pick(24), minute = pick(60);
    if (pick(4) == 0)   // timing: switch-off moment the switch-on moment
        return program(slot, day, hour, minute, day, hour, minute, type + 4 * (1 + pick(59)), count, pick(8));
    const int offDay = day == 7 ? 7 : pick(7);
    return program(slot, day, hour, minute, offDay, pick(24), pick(60), type, count, pick(8));
}

// All 50 slots in use, every kind of program among them, two with STATUS_RUN.
inline Slots fullSlots()
{
    Slots s;
    std::mt19937 rng(50);
    for (int n = 1; n <= programCount; ++n)
        s.put(n, randomProgram(rng, n));
    s.put(1, program(1, 7, 23, 0, 7, 1, 30, 1, 6, 7));          // every day across midnight
    s.put(2, program(2, 6, 23, 0, 0, 1, 30, 2, 4, 7));          // Saturday to Sunday, every week
    s.put(3, program(3, 5, 12, 0, 5, 12, 0, 59 * 4 + 2, 3, 1)); // timing, weekly
    s.put(4, program(4, 2, 10, 0, 2, 10, 0, 0, 1, 0));          // does nothing
    for (int n : {5, 6}) {
        Record x = s.at(n);
        x[rec::sstatus] |= STATUS_RUN;
        x[rec::scrc] = static_cast<unsigned char>(x[rec::scrc] + STATUS_RUN);
        s.put(n, x);
    }
    return s;
}

// The sets a file's way out and back in is tried on.
struct NamedSlots {
    const char *name;
    Slots slots;
};

inline std::vector<NamedSlots> roundTripSlots()
{
    return {
        {"the list's examples", examples()},
        {"all 50 slots used", fullSlots()},
        {"all empty", Slots{}},
    };
}

#endif
