/*
 * Drives a TInputLine inside an open dialog with keys, scripted mouse events and direct calls,
 * then compares its text, cursor, selection, scrolling, colours and screen row. Each test calls
 * build() first, which leaves the line focused, and usually load(), which replaces the text and
 * selects all of it. That selection matters to what follows: the next typed character replaces the
 * whole text unless a key such as Home or End has cleared it. Two parameterized suites cover the
 * keys the line consumes and the keys it must leave for others.
 */
#include "control_fixture.h"

#include <cstring>
#include <string>

namespace {

// Both pointers stay null until build() has run, so load() and the tests may use them only after
// it.
class InputLineTest : public ControlTest {
protected:
    // A 12-byte line (11 text bytes) 10 columns wide, and a button to move the focus to.
    void build(int limit = 12)
    {
        makeDialog();
        line = add(new TInputLine(TRect(5, 2, 15, 3), limit));
        button = add(new TButton(TRect(5, 5, 15, 7), "~G~o", cmOK, bfNormal));
        open();
        line->focus();
    }

    // Sends the text through setData as a zero-filled record of dataSize() bytes. Copying at most
    // size - 1 bytes keeps the last one zero, so longer text is cut: with the default limit of 12,
    // "hello world" just fits.
    void load(const char *text)
    {
        std::vector<char> rec(std::size_t(line->dataSize()), 0);
        std::strncpy(rec.data(), text, rec.size() - 1);
        line->setData(rec.data());
    }

    TInputLine *line = nullptr;
    TButton *button = nullptr;
};

TEST_F(InputLineTest, TypesPrintableCharacterCodes)
{
    build();
    // The last code carries 0x1E in its high byte, as a key event may; only the low byte, 'b',
    // goes into the text.
    for (ushort k : {ushort('a'), ushort(' '), ushort(0x00A0), ushort(0x1E00 | 'b')})
        sendKey(k);
    EXPECT_STREQ(line->data, "a \xA0" "b");
    EXPECT_EQ(line->curPos, 4);
}

TEST_F(InputLineTest, DataExchangeCopiesAndSelectsAll)
{
    // The limit counts the terminating zero: 7 gives 6 characters of text and a record of 7 bytes.
    build(7);
    EXPECT_EQ(line->maxLen, 6);
    EXPECT_EQ(line->dataSize(), 7);
    // The program's records: up to six characters, then bytes it never reads.
    char rec[8] = {' ', '7', ':', '0', '5', ' ', ' ', '!'};
    // The record has no zero after its sixth character, so the line itself must stop at maxLen.
    line->setData(rec);
    EXPECT_STREQ(line->data, " 7:05 ");
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, 6);
    EXPECT_EQ(line->curPos, 6);

    sendKey('9');   // typing replaces the selection
    EXPECT_STREQ(line->data, "9");
    char out[8];
    std::memset(out, 'x', sizeof out);
    // Exactly dataSize() bytes are written: the text, then zeros up to byte 7. The eighth byte
    // keeps its 'x', which shows that nothing runs over the caller's record.
    line->getData(out);
    EXPECT_EQ(std::memcmp(out, "9\0\0\0\0\0\0x", 8), 0);
}

// Keys to send in order and the state expected afterwards. Positions are byte offsets into the
// text, and equal selStart and selEnd mean that nothing is selected.
struct EditCase {
    const char *name;
    std::vector<TEvent> keys;
    const char *data;
    int curPos;
    int selStart;
    int selEnd;
};

// By name: a byte dump would read the padding, which nothing initialises.
void PrintTo(const EditCase &c, std::ostream *os) { *os << c.name; }

TEvent k(ushort code, ushort mods = 0)
{
    return THeadlessDriver::keyEvent(code, mods);
}

class InputLineEdit : public InputLineTest, public ::testing::WithParamInterface<EditCase> {};

// Every case starts from "hello world" loaded: all selected, cursor at the end.
TEST_P(InputLineEdit, EditingKeys)
{
    const EditCase &c = GetParam();
    build();
    load("hello world");
    // Each event is copied because handling it changes it. It enters through the dialog, as real
    // keys do, and must come back consumed even where it has no effect, such as Right at the end
    // or typing into a full line.
    for (TEvent e : c.keys) {
        dialog->handleEvent(e);
        EXPECT_EQ(e.what, evNothing);
    }
    EXPECT_STREQ(line->data, c.data);
    EXPECT_EQ(line->curPos, c.curPos);
    EXPECT_EQ(line->selStart, c.selStart);
    EXPECT_EQ(line->selEnd, c.selEnd);
    // The record handed out is the text and zeros, nothing left over.
    std::string out(line->dataSize(), 'x');
    line->getData(out.data());
    std::string expected = c.data;
    expected.resize(out.size(), '\0');
    EXPECT_EQ(out, expected);
}

// Many cases begin with Home or End only to drop the initial selection. In ctrlBackDeletesWord the
// cursor goes from 11 to the word start at 6, leaving "hello "; in typeOverShiftSelection bytes 0
// to 6 are selected and 'y' takes their place, giving "yworld".
INSTANTIATE_TEST_SUITE_P(
    Keys, InputLineEdit,
    ::testing::Values(
        EditCase{"typeReplacesSelection", {k('X')}, "X", 1, 0, 0},
        EditCase{"leftClearsSelection", {k(kbLeft)}, "hello world", 10, 0, 0},
        EditCase{"homeThenRight", {k(kbHome), k(kbRight)}, "hello world", 1, 0, 0},
        EditCase{"rightStopsAtEnd", {k(kbRight)}, "hello world", 11, 0, 0},
        EditCase{"backspaceDeletesSelection", {k(kbBack)}, "", 0, 0, 0},
        EditCase{"backspaceOneChar", {k(kbEnd), k(kbBack)}, "hello worl", 10, 0, 0},
        EditCase{"delUnderCursor", {k(kbHome), k(kbDel)}, "ello world", 0, 0, 0},
        EditCase{"delDeletesSelection", {k(kbDel)}, "", 0, 0, 0},
        EditCase{"ctrlYClears", {k(kbEnd), k(kbCtrlY)}, "", 0, 0, 0},
        EditCase{"ctrlLeftWordStart", {k(kbEnd), k(kbCtrlLeft)}, "hello world", 6, 0, 0},
        EditCase{"ctrlRightWordStart", {k(kbHome), k(kbCtrlRight)}, "hello world", 6, 0, 0},
        EditCase{"ctrlBackDeletesWord", {k(kbEnd), k(kbCtrlBack)}, "hello ", 6, 0, 0},
        EditCase{"ctrlSIsLeft", {k(kbEnd), k(kbCtrlS)}, "hello world", 10, 0, 0},
        EditCase{"ctrlGIsDel", {k(kbHome), k(kbCtrlG)}, "ello world", 0, 0, 0},
        EditCase{"fullDropsTyping", {k(kbHome), k('>')}, "hello world", 0, 0, 0},
        EditCase{"insertAtCursor", {k(kbHome), k(kbDel), k('>')}, ">ello world", 1, 0, 0},
        EditCase{"shiftHomeSelects", {k(kbEnd), k(kbHome, kbShift)}, "hello world", 0, 0, 11},
        EditCase{"shiftLeftExtends", {k(kbEnd), k(kbLeft, kbShift), k(kbLeft, kbShift)}, "hello world", 9, 9,
                 11},
        EditCase{"typeOverShiftSelection", {k(kbHome), k(kbCtrlRight, kbShift), k('y')}, "yworld", 1, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(InputLineTest, OverwriteModeAndInsToggle)
{
    build();
    line->blockCursor();
    load("12:30");
    // Home clears the selection; otherwise the '0' would replace the whole text instead of
    // overwriting the '1'.
    sendKey(kbHome);
    sendKey('0');
    sendKey('9');
    EXPECT_STREQ(line->data, "09:30");
    EXPECT_EQ(cursorShape(), csBlock);
    sendKey(kbIns);
    EXPECT_FALSE(line->state & sfCursorIns);
    EXPECT_EQ(cursorShape(), csNormal);
    // The cursor is at 2 after the two overwritten digits, so inserting pushes ":30" to the right.
    sendKey('5');
    EXPECT_STREQ(line->data, "095:30");
    sendKey(kbIns);
    EXPECT_EQ(cursorShape(), csBlock);
    sendKey(kbEnd);
    sendKey('1');   // overwriting at the end appends
    EXPECT_STREQ(line->data, "095:301");
}

struct PassCase {
    const char *name;
    ushort key;
};

// By name: a byte dump would read the padding, which nothing initialises.
void PrintTo(const PassCase &c, std::ostream *os) { *os << c.name; }

class InputLinePass : public InputLineTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(InputLinePass, KeysItDoesNotUseGoOn)
{
    build();
    load("abc");
    TEvent e = k(GetParam().key);
    // Handed straight to the line, since the dialog could act on Enter, Tab or Esc itself. An
    // event still marked evKeyDown is one the line did not consume.
    line->handleEvent(e);
    EXPECT_EQ(e.what, evKeyDown);
    EXPECT_STREQ(line->data, "abc");
    EXPECT_EQ(line->selEnd, 3);   // selection kept
}

INSTANTIATE_TEST_SUITE_P(Keys, InputLinePass,
                         ::testing::Values(PassCase{"enter", kbEnter}, PassCase{"tab", kbTab},
                                           PassCase{"shiftTab", kbShiftTab}, PassCase{"up", kbUp},
                                           PassCase{"down", kbDown}, PassCase{"esc", kbEsc},
                                           PassCase{"pgDn", kbPgDn}, PassCase{"f1", kbF1},
                                           PassCase{"altX", kbAltX}, PassCase{"ctrlE", kbCtrlE}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(InputLineTest, ScrolledTextShowsArrowsAndSelection)
{
    build(21);
    load("abcdefghijklmnopqrst");   // 20 bytes in 8 text columns
    // The outer two of the 10 columns are kept for the arrows. With the cursor at 20 and 8 text
    // columns, the first byte shown is 20 - 8 = 12, the 'm'.
    EXPECT_EQ(line->firstPos, 12);
    EXPECT_EQ(rowOf(line, 0), "\x11" "mnopqrst ");
    EXPECT_EQ(attrAt(line, 0, 0), attr::inputArrow);
    for (int x = 1; x <= 8; ++x)
        EXPECT_EQ(attrAt(line, x, 0), attr::inputSelection) << x;
    EXPECT_EQ(attrAt(line, 9, 0), attr::inputNormal);
    // The screen column is curPos - firstPos + 1, here 20 - 12 + 1 = 9, so at the end of the text
    // the cursor stands in the right arrow's column.
    EXPECT_EQ(cursorPos(), at(line, 9, 0));

    sendKey(kbHome);
    EXPECT_EQ(line->firstPos, 0);
    EXPECT_EQ(rowOf(line, 0), " abcdefgh\x10");
    EXPECT_EQ(attrAt(line, 9, 0), attr::inputArrow);
    EXPECT_EQ(attrAt(line, 1, 0), attr::inputNormal);
    EXPECT_EQ(cursorPos(), at(line, 1, 0));

    // Five columns on: the text scrolls only once the cursor passes the last column.
    for (int i = 0; i < 9; ++i)
        sendKey(kbRight);
    // Eight steps reach column 9 without scrolling; the ninth would need column 10, outside the
    // view, so the text moves by one.
    EXPECT_EQ(line->firstPos, 1);
    EXPECT_EQ(rowOf(line, 0), "\x11" "bcdefghi\x10");
    EXPECT_EQ(cursorPos(), at(line, 9, 0));
}

TEST_F(InputLineTest, FocusChangeSelectsAndScrollsAsTheClassicFramework)
{
    build(21);
    load("abcdefghijklmnopqrst");
    // Losing the focus clears the selection and returns to the start of the text; regaining it
    // selects everything and scrolls to the end again.
    button->focus();
    EXPECT_EQ(line->curPos, 0);
    EXPECT_EQ(line->firstPos, 0);
    EXPECT_EQ(line->selEnd, 0);
    EXPECT_EQ(rowOf(line, 0), " abcdefgh\x10");
    line->focus();
    EXPECT_EQ(line->selEnd, 20);
    EXPECT_EQ(line->curPos, 20);
    EXPECT_EQ(line->firstPos, 12);
}

TEST_F(InputLineTest, MouseClickPlacesTheCursorAndDragSelects)
{
    build();
    load("hi world");
    button->focus();
    // A click on the unfocused line focuses it; the click replaces the select-all.
    scriptMouse(evMouseUp, line, {3, 0});
    // The release is scripted before the press because the line follows the mouse while it handles
    // the press. Column 3 is text position 2, as column 0 belongs to the arrow.
    TEvent e = sendMouseDown(line, {3, 0});
    EXPECT_EQ(e.what, evNothing);
    EXPECT_TRUE(line->state & sfFocused);
    EXPECT_EQ(line->curPos, 2);
    EXPECT_EQ(line->selStart, line->selEnd);

    scriptMouse(evMouseMove, line, {6, 0});
    scriptMouse(evMouseUp, line, {6, 0});
    // The drag runs from column 2 to column 6, positions 1 to 5, and so selects "i wo"; typing 'J'
    // over it leaves "hJrld".
    sendMouseDown(line, {2, 0});
    EXPECT_EQ(line->selStart, 1);
    EXPECT_EQ(line->selEnd, 5);
    EXPECT_EQ(line->curPos, 5);
    sendKey('J');
    EXPECT_STREQ(line->data, "hJrld");

    sendMouseDown(line, {4, 0}, meDoubleClick);
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, 5);
}

TEST_F(InputLineTest, PressOnTheArrowScrolls)
{
    build(21);
    load("abcdefghijklmnopqrst");
    scriptMouse(evMouseUp, line, {0, 0});
    // One press followed by a release scrolls a single byte, from 12 to 11, and leaves the cursor
    // where it was, even out of view.
    sendMouseDown(line, {0, 0});
    EXPECT_EQ(line->firstPos, 11);
    EXPECT_EQ(line->curPos, 20);
}

TEST_F(InputLineTest, UnselectableLineIgnoresClicksAndKeys)
{
    build();
    load("0:00");
    button->focus();
    // Cleared only after the focus has moved to the button, so that the click below is what would
    // bring it back.
    line->options &= ~ofSelectable;
    scriptMouse(evMouseUp, line, {2, 0});
    sendMouseDown(line, {2, 0});
    EXPECT_FALSE(line->state & sfFocused);
    TEvent e = k('5');
    // Bypasses the dialog's routing to the focused view: the line itself must ignore the key.
    line->handleEvent(e);
    EXPECT_STREQ(line->data, "0:00");
}

TEST_F(InputLineTest, SurvivesItsBufferRewrittenFromOutside)
{
    build();
    load("hello world");
    sendKey(kbEnd);
    // The cursor is still at 11 while the text is now 2 bytes long. Drawing and editing must pull
    // it back to the end, so '!' lands at position 2 and two backspaces then leave "h".
    std::strcpy(line->data, "hi");   // positions now point past the text
    line->drawView();
    sendKey('!');
    EXPECT_STREQ(line->data, "hi!");
    sendKey(kbBack);
    sendKey(kbBack);
    EXPECT_STREQ(line->data, "h");
}

} // namespace
