/*
 * Builds 18-byte program records, runs the derivation that fills bytes 10 to 17 from bytes 0 to 9,
 * and compares the outcome with values worked out beforehand. Those eight bytes hold the switch-on
 * and switch-off minutes, the outputs packed with the count, the timing seconds, the status and
 * the checksum. The later tests settle which bytes the checksum covers and what the master table
 * holds before anything is loaded into it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "data/checksum.h"
#include "data/derive.h"
#include "data/empty_slot.h"
#include "data/master_table.h"
#include "data/record.h"

// The index names live beside the POSIX ones (send, among others).
#include <sys/socket.h>

namespace {

using Record = std::array<unsigned char, recordLength>;
using Controller = std::array<unsigned char, 8>;

Record empty(int slot)
{
    Record r;
    // The filler makes a byte that emptySlotRecord fails to write show up as 0xEE in the
    // comparison.
    r.fill(0xEE);
    emptySlotRecord(r.data(), slot);
    return r;
}

Controller controllerBytes(const Record &r)
{
    Controller c;
    std::memcpy(c.data(), r.data() + rec::sstart, c.size());
    return c;
}

// Bytes 0-9 of a program; bytes 10-17 hold garbage that deriving must replace.
Record program(int slot, int onDay, int onHour, int onMin, int offDay, int offHour, int offMin,
               int ismetByte, int count, int outputs)
{
    Record r;
    r.fill(0xA5);
    // Byte 7 holds two values, timing seconds * 4 + repeat type: 122 is 30 seconds with type 2.
    const int head[10] = {slot, onDay, onHour, onMin, offDay, offHour, offMin, ismetByte, count, outputs};
    for (int i = 0; i < 10; ++i)
        r[i] = static_cast<unsigned char>(head[i]);
    return r;
}

TEST(Record, DefaultRecordOfAnEmptySlot)
{
    const Record r = empty(5);
    const Record want = {0x05, 0x08, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(r, want);
    EXPECT_EQ(crc_vizsgal(r.data()), 1);
}

struct Derivation {
    const char *name;
    Record in;
    Controller want;
};

TEST(Record, DerivingTheControllerBytes)
{
    // First case traced: Monday 08:30 is minute 1 * 1440 + 510 = 1950 = 0x079E, high byte first,
    // and 17:45 is 2505 = 0x09C9. Outputs 5 and count 3 pack into 0x53. Bytes 10 to 16 add up to
    // 475, whose low byte is the checksum 0xDB. Day 7, every day, adds no days to the minute, so
    // 06:00 is just 360 = 0x0168.
    const Derivation cases[] = {
        {"Monday 08:30-17:45 daily x3, outputs 1+3", program(3, 1, 8, 30, 1, 17, 45, 1, 3, 5),
         {0x07, 0x9E, 0x09, 0xC9, 0x53, 0x00, 0x11, 0xDB}},
        {"every day 06:00-22:15, output 2", program(7, 7, 6, 0, 7, 22, 15, 0, 1, 2),
         {0x01, 0x68, 0x05, 0x37, 0x21, 0x00, 0x09, 0xCF}},
        {"Saturday 23:00-Sunday 01:30 every week", program(12, 6, 23, 0, 0, 1, 30, 2, 4, 7),
         {0x27, 0x24, 0x00, 0x5A, 0x74, 0x00, 0x61, 0x7A}},
        {"Friday 12:00 timing 30 s weekly x2", program(20, 5, 12, 0, 5, 12, 0, 122, 2, 1),
         {0x1E, 0xF0, 0x1E, 0xF0, 0x12, 0x1E, 0x25, 0x71}},
    };
    for (const Derivation &c : cases) {
        Record r = c.in;
        deriveControllerBytes(r.data());
        EXPECT_EQ(controllerBytes(r), c.want) << c.name;
        EXPECT_EQ(crc_vizsgal(r.data()), 1) << c.name;
        EXPECT_EQ(0, std::memcmp(r.data(), c.in.data(), rec::sismet)) << c.name;   // bytes 0-6 untouched
    }
}

TEST(Record, TimingDroppedWhenOnAndOffDiffer)
{
    Record r = program(4, 1, 8, 0, 1, 9, 0, 30 * 4 + 1, 2, 1);
    deriveControllerBytes(r.data());
    // The derivation also rewrites byte 7: 121 loses its 30 seconds and keeps repeat type 1.
    EXPECT_EQ(r[rec::sismet], 1);
    EXPECT_EQ(r[rec::stimer], 0);
    EXPECT_EQ(r[rec::sstatus], STATUS_USED | STATUS_NAPI);
    EXPECT_EQ(r[rec::sstatus] & STATUS_IDOZIT, 0);
}

TEST(Record, ConfirmedEmptySlotKeepsStatusZero)
{
    Record r = empty(9);
    r[rec::sstatus] = STATUS_RUN;   // whatever was there before is replaced
    deriveControllerBytes(r.data());
    EXPECT_EQ(r[rec::sstatus], 0);
    // Day 8 is computed like any other: 8 * 1440 = 0x2D00.
    EXPECT_EQ(controllerBytes(r), (Controller{0x2D, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x2E}));
    EXPECT_EQ(crc_vizsgal(r.data()), 1);
}

TEST(Record, GarbageBytesStayInsideTheRecord)
{
    Record r = program(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF);
    deriveControllerBytes(r.data());
    // The sum is 382755 = 0x5D723, so the two bytes hold 0xD7 and 0x23.
    const unsigned minute = 255u * 1440 + 255 * 60 + 255;   // beyond 16 bits: the low word is kept
    EXPECT_EQ(r[rec::sstart], (minute >> 8) & 0xFF);
    EXPECT_EQ(r[rec::sstart + 1], minute & 0xFF);
    EXPECT_EQ(r[rec::stimer], 63);
    EXPECT_EQ(r[rec::sfut], (0xFF * 16 + 0xFF) & 0xFF);
    EXPECT_EQ(crc_vizsgal(r.data()), 1);
}

TEST(Record, ChecksumsCoverDifferentBytes)
{
    Record r = program(3, 1, 8, 30, 1, 17, 45, 1, 3, 5);
    deriveControllerBytes(r.data());
    ASSERT_EQ(r[rec::scrc], 0xDB);
    // With byte 17 set the sum includes it: 0xDB + 0xDB.
    EXPECT_EQ(crc_keszit(r.data()), 0xB6);
    // crc_keszit adds up byte 17 as well, so that byte must be zero before a new checksum is
    // calculated.
    r[rec::scrc] = 0;
    EXPECT_EQ(crc_keszit(r.data()), 0xDB);
    EXPECT_EQ(crc_vizsgal(r.data()), 0);

    r[rec::scrc] = 0xDB;
    r[rec::sbeora] = 0x08;   // bytes 0-9 are not protected
    EXPECT_EQ(crc_vizsgal(r.data()), 1);
    // The status is byte 16, inside the sum, so changing one bit without a new checksum makes the
    // check fail.
    r[rec::sstatus] ^= STATUS_RUN;
    EXPECT_EQ(crc_vizsgal(r.data()), 0);
}

TEST(Record, MasterTableStartsWithTheFiftyEmptySlots)
{
    EXPECT_EQ(init_read, 0);
    // Compares the table's initial content, so it holds only while no earlier test in the same
    // process has changed SerData.
    for (int i = 0; i < programCount; ++i)
        EXPECT_EQ(Record(std::to_array(SerData[i])), empty(i + 1)) << "slot " << i + 1;
    EXPECT_EQ(TDp, &SerData[0][0]);
    EXPECT_EQ(sizeof SerData, 900u);
    // The transfers walk the table 18 bytes at a time from TDp.
    EXPECT_EQ(TDp + 49 * recordLength, &SerData[49][0]);
}

} // namespace
