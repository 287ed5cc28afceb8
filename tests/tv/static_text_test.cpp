/*
 * Checks how static text is wrapped, centred and cut by showing it in a dialog and reading its
 * rows back from the screen. A table of cases feeds one parameterised test, and a separate test
 * covers the limit on the bytes shown.
 */
#include "control_fixture.h"

namespace {

struct TextCase {
    const char *name;
    std::string text;
    int width;
    std::vector<std::string> rows;   // each padded to the width
};

// By name: a byte dump would read the padding, which nothing initialises.
void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }

class StaticTextLayout : public ControlTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(StaticTextLayout, WrapsAndCentres)
{
    const TextCase &c = GetParam();
    makeDialog(70, 20);
    // The view is exactly as high as the expected rows, so blank rows at the end count only if the
    // case lists them.
    auto *t = add(new TStaticText(TRect(1, 1, 1 + c.width, 1 + int(c.rows.size())), c.text.c_str()));
    open();
    for (std::size_t y = 0; y < c.rows.size(); ++y)
        EXPECT_EQ(rowOf(t, int(y)), padded(c.rows[y], std::size_t(c.width))) << "row " << y;
    EXPECT_EQ(attrAt(t, 0, 0), attr::staticText);
}

// A leading \x03 centres the line, with the left margin rounded down: "abc" in 35 columns starts
// at (35 - 3) / 2 = 16. The literal is split after \x03 where a hex digit follows, since the
// escape would otherwise swallow it. The last argument names each test, so names must be unique
// and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Texts, StaticTextLayout,
    ::testing::Values(
        TextCase{"centred", "\x03" "abc", 35, {std::string(16, ' ') + "abc"}},
        TextCase{"centredLeadingBlankCounts", "\x03 Timeout!", 35, {std::string(13, ' ') + " Timeout!"}},
        TextCase{"centredTrailingBlankCounts", "\x03" "abc ", 35, {std::string(15, ' ') + "abc"}},
        TextCase{"wrapsAtWords", "the quick brown fox", 10, {"the quick", "brown fox"}},
        TextCase{"trailingBlanksAtWrapDropped", "ab    cd", 4, {"ab", "cd"}},
        TextCase{"longWordCut", "abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
        TextCase{"newlineEndsCentring", "\x03" "ab\ncd", 6, {"  ab", "cd"}},
        TextCase{"centringCoversWrappedRows", "\x03" "aaa bbb", 5, {" aaa", " bbb"}},
        TextCase{"twoCentredLines", "\x03" "Perc\n" "\x03" "csak 0-59", 15, {"     Perc", "   csak 0-59"}},
        TextCase{"emptyRowBetweenNewlines", "a\n\nb", 5, {"a", "", "b"}},
        TextCase{"indentAfterNewlineKept", "a\n  b", 5, {"a", "  b"}},
        TextCase{"blankRowsAfterText", "x", 3, {"x", "", ""}},
        TextCase{"oneColumnDivider", std::string(7, '\xB3'), 1, std::vector<std::string>(7, "\xB3")},
        TextCase{"cutAtTheRightEdge", std::string(59, '\xC4'), 58, {std::string(58, '\xC4')}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ControlTest, StaticTextShowsAtMost255Bytes)
{
    makeDialog(70, 20);
    const std::string text(300, 'a');
    auto *t = add(new TStaticText(TRect(1, 1, 51, 7), text.c_str()));
    open();
    EXPECT_STREQ(t->text, text.c_str());   // its own copy, whole
    // 255 bytes fill rows 0 to 4 with 50 each and leave 5 for row 5; all 300 would have filled
    // that row too.
    EXPECT_EQ(rowOf(t, 4), padded(std::string(55, 'a').substr(0, 50), 50));
    EXPECT_EQ(rowOf(t, 5), padded(std::string(5, 'a'), 50));
}

} // namespace
