/*
 * Checks the conversions between plain numbers and packed BCD, where each decimal digit takes four
 * bits, and the separate byte version of dec, which picks the digit spoken last. The two dec
 * overloads do different things, so the argument's type decides the result.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "data/conversions.h"

namespace {

static_assert(std::is_same_v<decltype(hex(0)), short>);
static_assert(std::is_same_v<decltype(dec(0)), short>);
static_assert(std::is_same_v<decltype(dec((unsigned char)0)), unsigned char>);

TEST(Conversions, LastSpokenDigit)
{
    // The units digit, or v / 10 when that digit is zero: 17 gives 7, 30 gives 3, and 100 gives
    // 10, which is no single digit.
    struct {
        unsigned char v, want;
    } cases[] = {{0, 0}, {7, 7}, {10, 1}, {17, 7}, {20, 2}, {30, 3}, {40, 4}, {50, 5}, {59, 9}, {100, 10}, {255, 5}};
    for (auto c : cases)
        EXPECT_EQ(dec(c.v), c.want) << int(c.v);
}

TEST(Conversions, PlainToPackedAndBack)
{
    struct {
        int plain, packed;
    } cases[] = {{0, 0x00}, {9, 0x09}, {10, 0x10}, {23, 0x23}, {59, 0x59}, {99, 0x99}};
    for (auto c : cases) {
        EXPECT_EQ(hex(c.plain), c.packed) << c.plain;
        EXPECT_EQ(bcd(c.plain), c.packed) << c.plain;
        EXPECT_EQ(decc(c.packed), c.plain) << c.plain;
        EXPECT_EQ(dec(c.packed), c.plain) << c.plain;
    }
}

TEST(Conversions, OutsideTheDigitsFollowTheFormula)
{
    EXPECT_EQ(hex(100), 160);    // 10 * 16 + 0
    EXPECT_EQ(hex(-5), -5);      // truncating: 0 * 16 + -5
    EXPECT_EQ(hex(-15), -21);    // -1 * 16 + -5
    EXPECT_EQ(decc(0x5F), 65);   // 5 * 10 + 15
    // Division truncates toward zero: -33 / 16 is -2 with remainder -1, and -2 * 10 - 1 is -21.
    EXPECT_EQ(decc(-0x21), -21);
    // An int argument chooses the 16-bit overload, an unsigned char the other.
    unsigned char minute = 0x59;
    EXPECT_EQ(dec(minute), 9);
    EXPECT_EQ(dec(int(minute)), 59);
    // 16-bit arithmetic wraps instead of overflowing.
    EXPECT_EQ(hex(32767), short(3276 * 16 + 7 - 65536));
}

} // namespace
