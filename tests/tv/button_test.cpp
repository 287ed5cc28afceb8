/*
 * Checks how a TButton looks and when it presses, inside an open dialog with a second button and
 * an input line. A test builds the dialog, moves the focus, then sends keys, mouse events or
 * broadcasts. It reads the result in two places: the drawn characters and colours of the button's
 * two rows, and the command event taken from TestApp. The looks and the keys run as tables of
 * cases, the rest as single tests. Switches that belong to TView outlive a test, so whoever
 * changes one sets it back.
 */
#include "broadcast_probe.h"
#include "control_fixture.h"

#include <cstring>

namespace {

const ushort cmPressMe = 100;

// build() must run before a test uses the three pointers; LeftJustifiedAndLongTitles lays out its
// own dialog and leaves them null. The second button carries cmYes, which tells its presses from
// those of the button under test.
class ButtonTest : public ControlTest {
protected:
    // The button under test at (10, 3), 10 x 2, and an input line that can take the focus.
    void build(ushort flags = bfNormal, const char *title = "O~K~")
    {
        makeDialog();
        button = add(new TButton(TRect(10, 3, 20, 5), title, cmPressMe, flags));
        other = add(new TButton(TRect(30, 3, 40, 5), "~X~tra", cmYes, bfNormal));
        line = add(new TInputLine(TRect(10, 7, 30, 8), 10));
        open();
    }

    TButton *button = nullptr;
    TButton *other = nullptr;
    TInputLine *line = nullptr;
};

struct LookCase {
    const char *name;
    ushort flags;
    bool focusButton;
    bool disable;
    uchar body;
    uchar shortcut;
};

// By name: a byte dump would read the padding, which nothing initialises.
void PrintTo(const LookCase &c, std::ostream *os) { *os << c.name; }

class ButtonLook : public ButtonTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(ButtonLook, DrawsBodyTitleAndShadow)
{
    const LookCase &c = GetParam();
    // The button has to find its command disabled while it is built and opened. The command is
    // enabled again below because the command set is shared by the whole program; the button stays
    // disabled, as no cmCommandSetChanged is sent here.
    if (c.disable)
        TView::disableCommand(cmPressMe);
    build(c.flags);
    if (c.focusButton)
        button->focus();
    if (c.disable)
        TView::enableCommand(cmPressMe);

    // Row 0: shadow blank, body, centred "OK", the half block of the shadow.
    EXPECT_EQ(rowOf(button, 0), std::string("    OK   \xDC"));
    EXPECT_EQ(attrAt(button, 0, 0), attr::buttonShadow);
    for (int x = 1; x <= 8; ++x) {
        // The face is columns 1 to 8, with the two letters at 4 and 5. K, the marked letter, has
        // its own colour and is checked after the loop.
        if (x != 5) {
            EXPECT_EQ(attrAt(button, x, 0), c.body) << "column " << x;
        }
    }
    EXPECT_EQ(attrAt(button, 5, 0), c.shortcut);
    EXPECT_EQ(attrAt(button, 9, 0), attr::buttonShadow);
    // Row 1: two blanks, then the upper half blocks, all in the shadow colour.
    EXPECT_EQ(rowOf(button, 1), std::string("  ") + std::string(8, '\xDF'));
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(attrAt(button, x, 1), attr::buttonShadow);
}

// The disabled case is also a default button, which shows that the disabled colour wins, even on
// the hot letter.
INSTANTIATE_TEST_SUITE_P(
    States, ButtonLook,
    ::testing::Values(LookCase{"normal", bfNormal, false, false, attr::buttonNormal, attr::buttonShortcut},
                      LookCase{"defaultUnfocused", bfDefault, false, false, attr::buttonDefault,
                               attr::buttonShortcut},
                      LookCase{"focused", bfNormal, true, false, attr::buttonSelected, attr::buttonShortcut},
                      LookCase{"disabled", bfDefault, false, true, attr::buttonDisabled, attr::buttonDisabled}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ButtonTest, PressedLookShiftsBodyAndDropsShadowGlyphs)
{
    build();
    // Pressed, the face moves one column to the right: it covers 2 to 9, "OK" stands at 5 and 6,
    // and column 1 turns to shadow. The half blocks give way to blanks.
    button->drawState(True);
    EXPECT_EQ(rowOf(button, 0), std::string("     OK   "));
    EXPECT_EQ(attrAt(button, 0, 0), attr::buttonShadow);
    EXPECT_EQ(attrAt(button, 1, 0), attr::buttonShadow);
    EXPECT_EQ(attrAt(button, 9, 0), attr::buttonNormal);
    EXPECT_EQ(rowOf(button, 1), std::string(10, ' '));
    button->drawState(False);
    EXPECT_EQ(chAt(button, 9, 0), 0xDC);
}

// Without colours the state shows as marker glyphs.
TEST_F(ButtonTest, MarkersShowFocusAndDefault)
{
    // A static switch, so the last line must put it back for the tests that follow. EXPECT, unlike
    // ASSERT, lets the test run on to that line after a failure.
    TView::showMarkers = True;
    build(bfDefault);
    other->focus();
    EXPECT_EQ(rowOf(other, 0), "\xAF[ Xtra ]\xAE");
    EXPECT_EQ(rowOf(other, 1), std::string(10, ' '));
    line->focus();
    EXPECT_EQ(rowOf(button, 0), "\x1A[  OK  ]\x1B");
    EXPECT_EQ(rowOf(other, 0), " [ Xtra ] ");
    TView::showMarkers = False;
}

TEST_F(ButtonTest, LeftJustifiedAndLongTitles)
{
    makeDialog();
    TButton *left = add(new TButton(TRect(0, 0, 12, 2), "~A~b", cmPressMe, bfLeftJust));
    // Width 8 leaves the caption columns 2 to 6, so five characters remain: "Much" and its blank.
    TButton *longer = add(new TButton(TRect(0, 3, 8, 5), "Much too long", cmPressMe, bfNormal));
    open();
    EXPECT_EQ(rowOf(left, 0), std::string("  Ab       \xDC"));
    // A caption wider than the body is cut before the shadow column.
    EXPECT_EQ(rowOf(longer, 0), std::string("  Much \xDC"));
}

struct KeyCase {
    const char *name;
    ushort key;
    enum Focus { onButton, onOtherButton, onInputLine } focus;
    bool presses;
};

// By name: a byte dump would read the padding, which nothing initialises.
void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

class ButtonKey : public ButtonTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ButtonKey, PressesAtOnceWhereTheFrameworkAllows)
{
    const KeyCase &c = GetParam();
    build();
    TView *target = c.focus == KeyCase::onButton ? static_cast<TView *>(button)
                    : c.focus == KeyCase::onOtherButton ? static_cast<TView *>(other)
                                                        : static_cast<TView *>(line);
    target->focus();
    TEvent e = sendKey(c.key);
    TEvent posted = TestApp::takePosted();
    // A press uses the key up and posts the command with the button as its source. The other
    // branch rules out just cmPressMe, since a blank on the second button may rightly press that
    // one.
    if (c.presses) {
        EXPECT_EQ(e.what, evNothing);
        EXPECT_EQ(posted.what, evCommand);
        EXPECT_EQ(posted.message.command, cmPressMe);
        EXPECT_EQ(posted.message.infoPtr, button);
    } else
        EXPECT_FALSE(posted.what == evCommand && posted.message.command == cmPressMe);
}

// The same 'k' presses from another button but is text while the input line has the focus; Alt+K
// presses from both.
INSTANTIATE_TEST_SUITE_P(
    Keys, ButtonKey,
    ::testing::Values(KeyCase{"spaceFocused", ' ', KeyCase::onButton, true},
                      KeyCase{"spaceElsewhere", ' ', KeyCase::onOtherButton, false},
                      KeyCase{"altHotFromOtherButton", kbAltK, KeyCase::onOtherButton, true},
                      KeyCase{"altHotFromInputLine", kbAltK, KeyCase::onInputLine, true},
                      KeyCase{"plainHotPostProcess", 'k', KeyCase::onOtherButton, true},
                      KeyCase{"plainHotTypedIntoLine", 'k', KeyCase::onInputLine, false},
                      KeyCase{"enterIsNotTheButtons", kbEnter, KeyCase::onButton, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ButtonTest, HiddenButtonStillPressesOnAltLetter)
{
    build();
    line->focus();
    button->hide();
    sendKey(kbAltK);
    EXPECT_EQ(TestApp::takePosted().message.command, cmPressMe);
}

TEST_F(ButtonTest, ClickFocusesAndPressesOnRelease)
{
    build();
    line->focus();
    bool pressedLook = false;
    // Both steps are queued before the press, because the button follows the mouse inside
    // sendMouseDown until the release. The look is read first, while the button is still down:
    // column 1 in the shadow colour, column 9 blank.
    drv->then([&] {
        pressedLook = attrAt(button, 1, 0) == attr::buttonShadow && chAt(button, 9, 0) == ' ';
    });
    scriptMouse(evMouseUp, button, {4, 0});
    TEvent e = sendMouseDown(button, {4, 0});
    EXPECT_EQ(e.what, evNothing);
    EXPECT_TRUE(pressedLook);
    EXPECT_TRUE(button->state & sfFocused);
    EXPECT_EQ(TestApp::takePosted().message.command, cmPressMe);
    EXPECT_EQ(chAt(button, 9, 0), 0xDC);   // drawn up again
}

TEST_F(ButtonTest, ReleaseOutsideOrPressOnTheShadowDoesNotPress)
{
    build();
    line->focus();
    // Dragged off the button before the release.
    scriptMouse(evMouseMove, button, {4, 1});
    scriptMouse(evMouseUp, button, {4, 1});
    sendMouseDown(button, {4, 0});
    EXPECT_NE(TestApp::takePosted().what, evCommand);
    EXPECT_EQ(chAt(button, 9, 0), 0xDC);

    // The left column is not part of the button: no focus, no press.
    other->focus();
    // The click is used up all the same, though it has no effect.
    TEvent e = sendMouseDown(button, {0, 0});
    EXPECT_EQ(e.what, evNothing);
    EXPECT_FALSE(button->state & sfFocused);
    EXPECT_NE(TestApp::takePosted().what, evCommand);
}

TEST_F(ButtonTest, DisabledWithItsCommandAndRecheckedOnCommandSetChange)
{
    build(bfDefault);
    line->focus();
    TView::disableCommand(cmPressMe);
    // Disabling alone changes just the command set; the button looks at it again when this
    // broadcast arrives.
    message(dialog, evBroadcast, cmCommandSetChanged, nullptr);
    EXPECT_TRUE(button->state & sfDisabled);
    EXPECT_EQ(attrAt(button, 4, 0), attr::buttonDisabled);
    sendKey(kbAltK);
    message(dialog, evBroadcast, cmDefault, nullptr);
    // Covers both attempts, the hot key and the default broadcast.
    EXPECT_NE(TestApp::takePosted().what, evCommand);

    TView::enableCommand(cmPressMe);
    message(dialog, evBroadcast, cmCommandSetChanged, nullptr);
    EXPECT_FALSE(button->state & sfDisabled);
    EXPECT_EQ(attrAt(button, 4, 0), attr::buttonDefault);
    message(dialog, evBroadcast, cmDefault, nullptr);
    EXPECT_EQ(TestApp::takePosted().message.command, cmPressMe);
}

TEST_F(ButtonTest, DefaultMovesToTheFocusedButtonAndBack)
{
    build(bfDefault);
    line->focus();
    EXPECT_EQ(attrAt(button, 4, 0), attr::buttonDefault);

    other->focus();   // a plain button takes the default while focused
    EXPECT_EQ(attrAt(button, 4, 0), attr::buttonNormal);
    EXPECT_EQ(attrAt(other, 4, 0), attr::buttonSelected);
    // cmDefault presses whichever button holds the default at that moment, here the focused one,
    // so cmYes is posted.
    message(dialog, evBroadcast, cmDefault, nullptr);
    EXPECT_EQ(TestApp::takePosted().message.command, cmYes);

    line->focus();
    EXPECT_EQ(attrAt(button, 4, 0), attr::buttonDefault);
    message(dialog, evBroadcast, cmDefault, nullptr);
    EXPECT_EQ(TestApp::takePosted().message.command, cmPressMe);
}

TEST_F(ButtonTest, BroadcastFlagSendsTheCommandToTheOwnerAtOnce)
{
    build(bfBroadcast);
    auto *rec = add(new BroadcastProbe);
    button->press();
    // With bfBroadcast the command goes out as a message inside press(), and no command is posted.
    // The probe sees cmRecordHistory first, then the command with the button as its info.
    EXPECT_NE(TestApp::takePosted().what, evCommand);
    ASSERT_EQ(rec->seen.size(), 2u);
    EXPECT_EQ(rec->seen[0].command, cmRecordHistory);
    EXPECT_EQ(rec->seen[1].command, cmPressMe);
    EXPECT_EQ(rec->seen[1].info, button);
}

TEST_F(ButtonTest, TitleReplacedAtRunTime)
{
    build();
    // The way the program does it: free the copy, store a new one, redraw.
    delete[] button->title;
    // The button owns title as a new[] array, so the replacement must be a fresh copy too. Setting
    // the pointer draws nothing; the next line does.
    button->title = newStr("Be");
    button->drawState(False);
    EXPECT_EQ(rowOf(button, 0), std::string("    Be   \xDC"));

    button->setTitle("Hetente");
    EXPECT_EQ(rowOf(button, 0), std::string("  Hetente\xDC"));
    // setTitle must copy the text before it frees the old one, or it would read freed memory here.
    button->setTitle(button->title);   // from its own caption
    EXPECT_STREQ(button->title, "Hetente");
    button->setTitle(nullptr);
    EXPECT_EQ(rowOf(button, 0), std::string("         \xDC"));

    // A hidden button draws nothing, whatever its caption.
    button->hide();
    // The row as it looks without the button; it must stay the same through the calls below, and
    // show() then brings up the caption set meanwhile.
    const std::string under = rowOf(button, 0);
    button->setTitle("~S~zombat");
    button->drawState(False);
    button->drawState(True);
    EXPECT_EQ(rowOf(button, 0), under);
    button->show();
    EXPECT_EQ(rowOf(button, 0), std::string("  Szombat\xDC"));
}

} // namespace
