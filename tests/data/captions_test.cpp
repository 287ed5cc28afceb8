/*
 * Pins the caption tables and the functions that look texts up in them: the entries byte for byte,
 * the entry each function returns for an index in range, and the question marks it returns beyond
 * that. For the suffix after a time, dec first reduces the minute to the digit spoken last, and
 * suffixCaption turns that digit into the ending.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/conversions.h"
#include "data/captions.h"

namespace {

TEST(Captions, ExactCodePageTexts)
{
    // Accented letters are single bytes of code page 852, \xA0 for á and \x82 for é. A hex escape
    // runs up to the first character that is no hex digit, so \x9Ares is the byte 9A followed by
    // "res".
    struct {
        const char *got;
        std::string want;
    } cases[] = {
        {nap[0], "Vas\xA0rnap"}, {nap[1], "H\x82tf\x8B"}, {nap[2], "Kedd"}, {nap[3], "Szerda"},
        {nap[4], "Cs\x81t\x94rt\x94k"}, {nap[5], "P\x82ntek"}, {nap[6], "Szombat"}, {nap[7], "Mindig"},
        {nap[8], "\x9Ares"},
        {ismsz[0], "napig"}, {ismsz[1], "h\x82tig"},
        {ismetles[0], " Nincs "}, {ismetles[1], "Naponta"}, {ismetles[2], "Hetente"}, {ismetles[3], "-------"},
        {ismnum[0], "------"}, {ismnum[1], "1-szer"}, {ismnum[3], "3-szor"}, {ismnum[5], "5-sz\x94r"},
        {ismnum[6], "6-szor"}, {ismnum[7], "Mindig"},
        {beki[0], "Ki"}, {beki[1], "Be"}, {beki[2], "--"},
        {rag[0], "t\xA2l"}, {rag[1], "t\x94l"}, {rag[5], "tol"}, {rag[7], "t\xA2l"}, {rag[9], "t\x94l"},
    };
    for (auto &c : cases)
        EXPECT_EQ(std::string(c.got), c.want);
}

TEST(Captions, SuffixFollowsTheLastSpokenDigit)
{
    // 8.30-tól, 14.20-töl, 9.05-tol
    EXPECT_STREQ(suffixCaption(dec((unsigned char)30)), "t\xA2l");
    // 20 ends in a zero, so dec gives the tens digit 2 and the text comes from rag[2].
    EXPECT_STREQ(suffixCaption(dec((unsigned char)20)), "t\x94l");
    EXPECT_STREQ(suffixCaption(dec((unsigned char)5)), "tol");
}

TEST(Captions, AccessorsGiveTheTableInRange)
{
    // EXPECT_EQ compares addresses here: the function must return the table's own entry, not
    // merely an equal text.
    for (unsigned i = 0; i < 9; ++i)
        EXPECT_EQ(dayCaption(i), nap[i]);
    for (unsigned i = 0; i < 10; ++i)
        EXPECT_EQ(suffixCaption(i), rag[i]);
    EXPECT_EQ(repeatUnitCaption(1), ismsz[1]);
    EXPECT_EQ(repeatTypeCaption(3), ismetles[3]);
    EXPECT_EQ(repeatCountCaption(7), ismnum[7]);
    EXPECT_EQ(onOffCaption(2), beki[2]);
}

TEST(Captions, OutOfRangeGivesQuestionMarks)
{
    struct {
        const char *(*get)(unsigned);
        unsigned firstBad;
        const char *want;
    } cases[] = {
        {dayCaption, 9, "????"},       {repeatUnitCaption, 2, "?????"}, {repeatTypeCaption, 4, "???????"},
        {repeatCountCaption, 8, "??????"}, {onOffCaption, 3, "??"},      {suffixCaption, 10, "???"},
    };
    for (auto &c : cases) {
        // ~0u is -1 converted to unsigned, the largest index possible.
        for (unsigned v : {c.firstBad, 0x7Fu, 0xFFu, ~0u})
            EXPECT_STREQ(c.get(v), c.want) << v;
    }
    // The unit word of repeat type 0 would be index -1.
    EXPECT_STREQ(repeatUnitCaption(0 - 1), "?????");
    // A minute byte of 100 gives the digit 10, one past the suffixes.
    EXPECT_STREQ(suffixCaption(dec((unsigned char)100)), "???");
}

} // namespace
