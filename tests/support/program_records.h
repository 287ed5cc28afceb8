// Switching programs for the tests: the examples of the program list, built
// from bytes 0-9 with the controller bytes derived, and text helpers.
#ifndef TESTS_PROGRAM_RECORDS_H
#define TESTS_PROGRAM_RECORDS_H

#include "data/derive.h"
#include "data/empty_slot.h"
#include "data/record.h"
#include "codepage/codepage.h"

#include <array>
#include <map>
#include <string>

using Record = std::array<unsigned char, recordLength>;

// Bytes 0-9 as given, 10-17 derived as the editor's confirmation does.
inline Record program(int slot, int onDay, int onHour, int onMin, int offDay, int offHour, int offMin,
                      int ismetByte, int count, int outputs)
{
    Record r{};
    const int head[10] = {slot, onDay, onHour, onMin, offDay, offHour, offMin, ismetByte, count, outputs};
    for (int i = 0; i < 10; ++i)
        r[i] = static_cast<unsigned char>(head[i]);
    deriveControllerBytes(r.data());
    return r;
}

inline Record blankSlot(int slot)
{
    Record r{};
    emptySlotRecord(r.data(), slot);
    return r;
}

// A record changed after the derivation, as a hand-edited file holds it.
inline Record edited(Record r, int byte, int value)
{
    r[std::size_t(byte)] = static_cast<unsigned char>(value);
    return r;
}

// The 910 bytes of a program file with these slots (by number), empty
// slots elsewhere.
inline std::string programFile(const std::map<int, Record> &slots)
{
    std::string f(10, '\0');
    f[0] = char(0xF0);
    f[9] = 0x55;
    for (int n = 1; n <= programCount; ++n) {
        const auto it = slots.find(n);
        const Record r = it != slots.end() ? it->second : blankSlot(n);
        f.append(reinterpret_cast<const char *>(r.data()), r.size());
    }
    return f;
}

// The 50 slots as records, and as the rows the file functions take.
using SlotTable = std::array<Record, programCount>;

inline SlotTable emptySlotTable()
{
    SlotTable t;
    for (int i = 0; i < programCount; ++i)
        t[std::size_t(i)] = blankSlot(i + 1);
    return t;
}

inline const unsigned char (*slotRows(const SlotTable &t))[recordLength]
{
    return reinterpret_cast<const unsigned char(*)[recordLength]>(t[0].data());
}

inline unsigned char (*slotRows(SlotTable &t))[recordLength]
{
    return reinterpret_cast<unsigned char(*)[recordLength]>(t[0].data());
}

// A table that fills every slot differently: slots 1-45 in use, each its
// own program, 46-50 empty as a read-back gives them (day 8, all else 0).
inline Record distinctSlot(int n)
{
    if (n > 45)
        return Record{static_cast<unsigned char>(n), 8};
    return program(n, n % 7, 8, n % 60, n % 7, 17, 45, 1, 1 + n % 6, 1 + n % 7);
}

// The example programs of the list, by slot.
inline Record example3() { return program(3, 1, 8, 30, 1, 17, 45, 1, 3, 5); }     // Mon 08:30-17:45, daily x3, 1+3
inline Record example7() { return program(7, 7, 6, 0, 7, 22, 15, 0, 1, 2); }      // every day 06:00-22:15, output 2
inline Record example12() { return program(12, 6, 23, 0, 0, 1, 30, 2, 4, 7); }    // Sat 23:00-Sun 01:30, every week
inline Record example20() { return program(20, 5, 12, 0, 5, 12, 0, 30 * 4 + 2, 2, 1); }   // Fri 12:00, 30 s
inline Record example9() { return program(9, 4, 9, 5, 5, 7, 0, 2, 2, 0); }        // Thu 09:05-Fri 07:00, 2 weeks
inline Record example45() { return program(45, 3, 14, 20, 3, 16, 0, 0, 1, 6); }   // Wed 14:20-16:00, 2+3

// Code page 852 bytes shown as UTF-8, as the screen shows them.
inline std::string utf8(const std::string &cp852)
{
    std::string out;
    for (char c : cp852)
        codepage::appendUtf8(out, codepage::toUnicode[static_cast<unsigned char>(c)]);
    return out;
}

#endif
