/*
 * Tests of modal message and input boxes, run against a scripted driver. The box calls return only
 * once the box closes, so a test first queues its steps on the driver: screen checks or captures,
 * then the key or click that ends the box. The call's own event loop plays them, and its result is
 * compared afterwards. The title texts are shared static state that tests overwrite, so the
 * fixture puts them back.
 */
#include "headless_app.h"

#include <tvision/msgbox.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// On the 80 x 23 desktop the box sits at screen (20, 7)-(60, 16).
const int boxX = 20, boxY = 7;

class MessageBoxTest : public HeadlessApp {
protected:
    // Without this reset a title such as " Rendben " would reach later tests, and the one that
    // expects "Confirm" would depend on run order.
    void TearDown() override
    {
        MsgBoxText::errorText = "Error";
        MsgBoxText::confirmText = "Confirm";
        HeadlessApp::TearDown();
    }

    // The box's button row as it is on the screen.
    std::string buttonRow() { return screenText(boxX, boxY + 6, 40); }
};

TEST_F(MessageBoxTest, CentredTwoLineTextWithOkCancelDrawsAsTheFrameworkDoes)
{
    // The text brings its own blank at both ends, so with the blanks around the title two show on
    // either side.
    MsgBoxText::confirmText = " Rendben ";   // assigned at run time, read by the call
    // Set by the queued step. If that step never ran, its expectations would be skipped silently
    // and the test would still pass.
    bool seen = false;
    drv->then([&] {
        seen = true;
        // 40 x 9 frame, active, with the close icon.
        EXPECT_EQ(screenChar(boxX, boxY), 0xC9);
        EXPECT_EQ(screenChar(boxX + 39, boxY), 0xBB);
        EXPECT_EQ(screenChar(boxX, boxY + 8), 0xC8);
        EXPECT_EQ(screenChar(boxX + 39, boxY + 8), 0xBC);
        EXPECT_EQ(screenText(boxX + 2, boxY, 3), "[\xFE]");
        // Title of 9 columns centred: blank, title, blank from column 14.
        EXPECT_EQ(screenText(boxX + 14, boxY, 11), "  Rendben  ");
        // Text area 35 columns from column 3: each line centred on its own.
        EXPECT_EQ(screenText(boxX + 3, boxY + 2, 35), std::string(12, ' ') + "First line" + std::string(13, ' '));
        // 35 - 6 leaves 29 spare columns: 14 go left and the odd one goes right.
        EXPECT_EQ(screenText(boxX + 3, boxY + 3, 35), std::string(14, ' ') + "Second" + std::string(15, ' '));
        // Two buttons 10 wide, 2 apart, centred: columns 9 and 21 on row 6.
        const std::string buttons = buttonRow();
        EXPECT_NE(buttons.substr(9, 10).find("OK"), std::string::npos) << buttons;
        EXPECT_NE(buttons.substr(21, 10).find("Cancel"), std::string::npos) << buttons;
        // Columns 0 and 39 hold the frame, so the blank checks start at 1 and stop at 38.
        EXPECT_EQ(buttons.substr(1, 8), std::string(8, ' '));
        EXPECT_EQ(buttons.substr(32, 7), std::string(7, ' '));
    });
    // Queued after the checks, because Enter closes the box they look at.
    drv->key(kbEnter);
    // \x03 at the start of a line centres it. The literals are split because F is a hex digit:
    // "\x03First" would be read as the escape \x03F.
    EXPECT_EQ(messageBox("\x03" "First line\n" "\x03" "Second", mfConfirmation | mfOKCancel), cmOK);
    EXPECT_TRUE(seen);
    // Gone again: the desktop shows through where the box was.
    EXPECT_EQ(screenChar(boxX + 10, boxY + 4), 0xB0);
}

TEST_F(MessageBoxTest, ButtonsCloseTheBoxWithTheirCommands)
{
    // Clicks aim inside a button, not at its edge: x = 38 falls in the second of three, which
    // covers 35 to 44.
    struct Case {
        const char *name;
        ushort options;
        std::function<void(THeadlessDriver &)> input;
        ushort expected;
    };
    // Button columns on the screen: two buttons at 29 and 41; three at 23, 35, 47.
    const Case cases[] = {
        {"Enter presses the first", mfOKCancel, [](THeadlessDriver &t) { t.key(kbEnter); }, cmOK},
        {"Esc", mfOKCancel, [](THeadlessDriver &t) { t.key(kbEsc); }, cmCancel},
        {"click OK", mfOKCancel, [](THeadlessDriver &t) { t.click({32, boxY + 6}); }, cmOK},
        {"click Cancel", mfOKCancel,
         [](THeadlessDriver &t) { t.click({45, boxY + 6}); }, cmCancel},
        {"click No", mfYesNoCancel, [](THeadlessDriver &t) { t.click({38, boxY + 6}); }, cmNo},
        {"click Yes", mfYesNoCancel, [](THeadlessDriver &t) { t.click({26, boxY + 6}); }, cmYes},
        {"Enter with Yes first", mfYesNoCancel, [](THeadlessDriver &t) { t.key(kbEnter); }, cmYes},
        {"Tab then Enter", mfYesNoCancel, [](THeadlessDriver &t) { t.key(kbTab); t.key(kbEnter); }, cmNo},
        {"Alt-N", mfYesNoCancel, [](THeadlessDriver &t) { t.key(kbAltN); }, cmNo},
        {"plain n", mfYesNoCancel, [](THeadlessDriver &t) { t.type("n"); }, cmNo},
        {"Space on the focused", mfOKCancel, [](THeadlessDriver &t) { t.type(" "); }, cmOK},
        {"close icon", mfOKButton, [](THeadlessDriver &t) { t.click({boxX + 3, boxY}); }, cmCancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only queues the input; the call below consumes it.
        c.input(*drv);
        EXPECT_EQ(messageBox("Question?", mfConfirmation | c.options), c.expected);
    }
}

// With 10-wide buttons 2 apart, one starts at (40 - 10) / 2 = 15. Three take 34 columns and start
// at 3, 15 and 27.
TEST_F(MessageBoxTest, OneButtonIsCentredAndThreeSpreadOut)
{
    std::string one, three;
    // The row is copied while the box is open, since the desktop is back by the time the call
    // returns.
    drv->then([&] { one = buttonRow(); });
    drv->key(kbEsc);
    messageBox("x", mfInformation | mfOKButton);
    drv->then([&] { three = buttonRow(); });
    drv->key(kbEsc);
    messageBox("x", mfWarning | mfYesNoCancel);
    EXPECT_NE(one.substr(15, 10).find("OK"), std::string::npos) << one;
    EXPECT_NE(three.substr(3, 10).find("Yes"), std::string::npos) << three;
    EXPECT_NE(three.substr(15, 10).find("No"), std::string::npos) << three;
    EXPECT_NE(three.substr(27, 10).find("Cancel"), std::string::npos) << three;
}

TEST_F(MessageBoxTest, TitlesFollowTheTextsAtEachCall)
{
    std::string title;
    // Queues one capture for the next box, so it must be called again before each call. Starting
    // at column 5 skips the close icon in columns 2 to 4.
    auto grabTitle = [&] { drv->then([&] { title = screenText(boxX + 5, boxY, 30); }); };
    const struct {
        ushort options;
        const char *expected;
    } classes[] = {{mfWarning, "Warning"}, {mfError, "Error"}, {mfInformation, "Information"}, {mfConfirmation, "Confirm"}};
    for (const auto &c : classes) {
        grabTitle();
        drv->key(kbEsc);
        messageBox("x", c.options | mfOKButton);
        // The blanks on both sides make sure the whole title matches, not part of a longer one.
        EXPECT_NE(title.find(std::string(" ") + c.expected + " "), std::string::npos) << title;
    }
    MsgBoxText::errorText = "Hiba !";
    grabTitle();
    drv->key(kbEsc);
    messageBox("x", mfError | mfOKButton);
    EXPECT_NE(title.find(" Hiba ! "), std::string::npos) << title;
    // A second change after a box has already shown the first one proves that the text is read
    // anew per call.
    MsgBoxText::errorText = "Baj";
    grabTitle();
    drv->key(kbEsc);
    messageBox("x", mfError | mfOKButton);
    EXPECT_NE(title.find(" Baj "), std::string::npos) << title;
}

TEST_F(MessageBoxTest, FormattedVariantsFormatTheText)
{
    std::string text;
    drv->then([&] { text = screenText(boxX + 3, boxY + 2, 35); });
    drv->key(kbEnter);
    EXPECT_EQ(messageBox(mfInformation | mfOKButton, "%d of %s", 3, "five"), cmOK);
    // Without \x03 the text starts at the left edge of the text area; the trailing blank shows
    // that nothing follows it.
    EXPECT_EQ(text.substr(0, 10), "3 of five ");

    // The rectangle variant uses the rectangle, in screen coordinates.
    std::string top;
    // The text area is inset 3 columns and 2 rows, so a box at (2, 3) has its text at (5, 5).
    drv->then([&] {
        top = screenText(2, 3, 40);
        text = screenText(5, 5, 35);
    });
    drv->key(kbEsc);
    // Esc gives cmCancel even though the box has only an OK button.
    EXPECT_EQ(messageBoxRect(TRect(2, 3, 42, 12), mfWarning | mfOKButton, "%s-%02d", "Rect", 7), cmCancel);
    // Where char is signed, 0xC9 would compare as a negative number without the cast.
    EXPECT_EQ(uchar(top[0]), 0xC9);
    EXPECT_NE(top.find(" Warning "), std::string::npos) << top;
    EXPECT_EQ(text.substr(0, 8), "Rect-07 ");
}

TEST_F(MessageBoxTest, InputBoxReturnsTheTypedTextUnlessCancelled)
{
    char buf[20] = "old";
    std::string labelRow;
    // 60 x 8 at screen (10, 7): label from column 2, line from label width + 4.
    drv->then([&] { labelRow = screenText(10 + 2, 7 + 2, 12); });
    // Replaces the initial "old" instead of being added to it.
    drv->type("new text");
    drv->key(kbEnter);   // the default OK button
    EXPECT_EQ(inputBox("Prompt", "~N~ame", buf, sizeof buf), cmOK);
    EXPECT_STREQ(buf, "new text");
    EXPECT_EQ(labelRow.substr(0, 6), " Name ");
    // The label is 4 wide without its tildes, so the line starts at box column 8, which is 6 in
    // this capture; its text follows one cell later.
    EXPECT_EQ(labelRow.substr(7, 3), "old");

    drv->type("zzz");
    drv->key(kbEsc);
    EXPECT_EQ(inputBox("Prompt", "~N~ame", buf, sizeof buf), cmCancel);
    // Cancelling leaves the caller's buffer with the earlier result, although "zzz" was typed into
    // the line.
    EXPECT_STREQ(buf, "new text");
}

} // namespace
