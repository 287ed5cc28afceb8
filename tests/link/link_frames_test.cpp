// The frames the program sends: program, SEEPROM and clock frames.
#include <gtest/gtest.h>

#include <array>

#include "data/derive.h"
#include "data/empty_slot.h"
#include "data/record.h"
#include "link/clock_frame.h"
#include "link/frame_checksum.h"
#include "link/program_frame.h"
#include "link/seeprom_frame.h"

using namespace rec;

namespace {

using Frame = std::array<unsigned char, recordLength>;

// Bytes 0 to 9 are set by hand and deriveControllerBytes adds bytes 10 to 17. Start and end become
// minutes counted from day 0: day 1 at 8:30 is 1440 + 510 = 1950 = 0x079E, and 17:45 is 2505 =
// 0x09C9. Output 5 and count 3 share the byte 0x53.
Frame slot3()
{
    Frame r{3, 1, 8, 30, 1, 17, 45, 1, 3, 5};
    deriveControllerBytes(r.data());
    return r;
}

TEST(ProgramFrame, MondayProgramGoesOutInBcdWithItsIndex)
{
    const Frame r = slot3();
    Frame k;
    k.fill(0xEE);
    // Index 2 stands for slot 3, counted from 0, and replaces the slot number in byte 0.
    programFrame(k.data(), r.data(), 2);
    const Frame want = {0x02, 0x01, 0x08, 0x30, 0x01, 0x17, 0x45, 0x01, 0x03,
                        0x05, 0x07, 0x9E, 0x09, 0xC9, 0x53, 0x00, 0x11, 0xDB};
    EXPECT_EQ(k, want);
}

TEST(ProgramFrame, EmptySlotDaySentAsFF)
{
    Frame r;
    emptySlotRecord(r.data(), 7);
    // Source and target are one buffer, so programFrame must not overwrite a byte it has yet to
    // read.
    programFrame(r.data(), r.data(), 6);   // in place, as in the transfer buffer
    const Frame want = {0x06, 0xFF, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(r, want);
}

TEST(ProgramFrame, ChecksumIsComputedAfreshAndSwitchOffDayIsNotTranslated)
{
    Frame r = slot3();
    r[scrc] = 0x55;    // stale checksum in memory
    r[skinap] = 8;     // only the switch-on day 8 becomes 0xFF
    r[sno] = 99;       // a damaged slot number does not decide the index
    Frame k;
    programFrame(k.data(), r.data(), 2);
    EXPECT_EQ(k[sno], 2);
    EXPECT_EQ(k[skinap], 8);
    // Bytes 10 to 16 alone are summed, so the changed slot number and day leave the result as it
    // was.
    EXPECT_EQ(k[scrc], 0xDB);
}

TEST(FrameChecksum, SumOfBytes10To16WhateverByte17Held)
{
    Frame r{};
    for (int i = sstart; i < scrc; ++i)
        r[i] = 0x40;
    r[scrc] = 0x99;
    crc(r.data());
    // The sum is 0x1C0, of which the byte keeps 0xC0.
    EXPECT_EQ(r[scrc], static_cast<unsigned char>(7 * 0x40));
}

// Two big-endian words follow the index: 10 + 18 * k and 19 * k. For k = 49 they are 892 = 0x037C
// and 931 = 0x03A3. Byte 8 sums bytes 1 to 7 without the leading 0xFC: 0x156, cut to 0x56.
TEST(SeepromFrame, SlotIndices0_1_49)
{
    struct Case {
        int k;
        std::array<unsigned char, 9> head;
    } cases[] = {
        {0, {0xFC, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x0A}},
        {1, {0xFC, 0x01, 0x00, 0x1C, 0x00, 0x13, 0x00, 0x00, 0x30}},
        {49, {0xFC, 0x31, 0x03, 0x7C, 0x03, 0xA3, 0x00, 0x00, 0x56}},
    };
    for (const Case &c : cases) {
        Frame k;
        k.fill(0xEE);
        seepromFrame(k.data(), c.k);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(k[i], c.head[i]) << "slot index " << c.k << " byte " << i;
        for (int i = 9; i < recordLength; ++i)
            EXPECT_EQ(k[i], 0) << "slot index " << c.k << " byte " << i;
    }
}

TEST(ClockFrame, TuesdayLastDayOf2024AtFivePastNine)
{
    Frame k;
    k.fill(0xEE);   // whatever the buffer held: the tail goes out as zeros
    // The sum 0x97 leaves out the leading 0xFF.
    clockFrame(k.data(), {2024, 12, 31, 2, 9, 5});
    const Frame want = {0xFF, 0x05, 0x09, 0x31, 0x12, 0x20, 0x24, 0x02, 0x97, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(k, want);
}

TEST(ClockFrame, ChecksumWrapsAtEightBits)
{
    Frame k;
    clockFrame(k.data(), {2099, 12, 29, 6, 23, 59});
    // 59 23 29 12 20 99 06 in BCD
    const unsigned sum = 0x59 + 0x23 + 0x29 + 0x12 + 0x20 + 0x99 + 0x06;
    // The full sum is 0x176, so 0x76 is sent.
    EXPECT_EQ(k[8], static_cast<unsigned char>(sum));
    EXPECT_EQ(k[6], 0x99);
}

} // namespace
