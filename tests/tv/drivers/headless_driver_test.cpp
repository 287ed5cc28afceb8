// The in-memory terminal the other tests drive the program with.
#define Uses_TApplication
#include <tvision/tv.h>

#include "headless_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns "no event" into evNothing, so that callers need to compare only the what field. The
// timeout matters to the script: a wait lets it move on through then() and idle() steps, while 0
// is a mere look.
TEvent read(THeadlessDriver &d, int timeoutMs = 50)
{
    TEvent ev{};
    if (!d.readEvent(ev, timeoutMs))
        ev.what = evNothing;
    return ev;
}

TEST(HeadlessScript, ItemsComeOneAtATimeInOrder)
{
    THeadlessDriver d;
    std::vector<std::string> log;
    // The chain only queues steps; nothing runs until the reads below ask for input, which is why
    // log is still empty after the first key.
    d.key(kbF10).then([&] { log.push_back("then"); }).idle(2).key('x').mouse(evMouseDown, {3, 4}, mbRightButton);

    TEvent ev = read(d);
    EXPECT_EQ(ev.what, evKeyDown);
    EXPECT_EQ(ev.keyDown.keyCode, kbF10);
    EXPECT_EQ(ev.keyDown.textLength, 0);
    // A look without waiting, straight after, must not run the next step:
    // the program has not handled F10 yet.
    EXPECT_EQ(read(d, 0).what, evNothing);
    EXPECT_TRUE(log.empty());

    EXPECT_EQ(read(d).what, evNothing);   // then() ran, then the first idle round
    EXPECT_EQ(log, std::vector<std::string>{"then"});
    EXPECT_EQ(read(d).what, evNothing);   // second idle round
    ev = read(d);
    EXPECT_EQ(ev.keyDown.keyCode, 'x');
    ASSERT_EQ(ev.keyDown.textLength, 1);
    EXPECT_EQ(ev.keyDown.text[0], 'x');
    ev = read(d);
    EXPECT_EQ(ev.what, evMouseDown);
    EXPECT_EQ(ev.mouse.where, (TPoint{3, 4}));
    EXPECT_EQ(ev.mouse.buttons, mbRightButton);
    // Every step has been delivered, yet the script counts as exhausted only after a further
    // waiting read finds nothing. That read throws, so a program waiting for input that will not
    // come fails at once.
    EXPECT_FALSE(d.exhausted());
    EXPECT_THROW(read(d), THeadlessExhausted);
    EXPECT_TRUE(d.exhausted());
}

TEST(HeadlessScript, TypeSendsWhatATerminalWould)
{
    THeadlessDriver d;
    d.type("aő€\r\t");   // the euro sign has no code page 852 byte
    std::vector<ushort> codes;
    // Five characters give four keys: the two UTF-8 bytes of ő become the single code 0x8B, the
    // euro sign is skipped, and \r and \t arrive as Enter and Tab. The throwing read at the end
    // proves that nothing was queued for the euro sign.
    for (int i = 0; i < 4; ++i)
        codes.push_back(read(d).keyDown.keyCode);
    EXPECT_EQ(codes, (std::vector<ushort>{'a', 0x8B, kbEnter, kbTab}));
    EXPECT_THROW(read(d), THeadlessExhausted);
}

TEST(HeadlessScript, ClickIsPressThenReleaseOfThatButton)
{
    THeadlessDriver d;
    d.click({7, 2}, mbRightButton);
    // Declarators in one declaration are initialised from left to right, so down gets the first
    // event and up the second.
    TEvent down = read(d), up = read(d);
    EXPECT_EQ(down.what, evMouseDown);
    EXPECT_EQ(up.what, evMouseUp);
    // The release names the button that was let go, not the buttons still held.
    EXPECT_EQ(up.mouse.buttons, mbRightButton);
    EXPECT_EQ(up.mouse.where, (TPoint{7, 2}));
}

TEST(HeadlessScript, ResizeTakesEffectWhenDelivered)
{
    THeadlessDriver d(80, 25);
    d.resize(100, 30);
    // Queuing a resize changes nothing yet; the new size holds from the moment cmScreenChanged is
    // read, so the program does not see it early.
    EXPECT_EQ(d.size(), (TPoint{80, 25}));
    TEvent ev = read(d);
    EXPECT_EQ(ev.what, evCommand);
    EXPECT_EQ(ev.message.command, cmScreenChanged);
    EXPECT_EQ(d.size(), (TPoint{100, 30}));
    // 30 rows of 100 one-byte blanks, with a line break between rows but none after the last: 3000
    // + 29.
    EXPECT_EQ(d.text().size(), std::size_t(100 * 30 + 29));
}

TEST(HeadlessScript, ExhaustionHookMayAddInput)
{
    THeadlessDriver d;
    int calls = 0;
    // With a hook set, running dry calls it instead of throwing. The first call adds Esc, which
    // the same read then returns; the second adds nothing, and the read reports no event.
    d.onExhausted = [&] {
        if (++calls == 1)
            d.key(kbEsc);
    };
    EXPECT_EQ(read(d).keyDown.keyCode, kbEsc);
    EXPECT_EQ(read(d).what, evNothing);   // hook added nothing: no input, no throw
    EXPECT_EQ(calls, 2);
}

TEST(HeadlessScreen, RowsShowTheLastFlushAsUtf8)
{
    THeadlessDriver d(10, 2);
    std::vector<TScreenCell> cells(20, TScreenCell{' ', 0x07});
    const unsigned char bytes[] = {0xC9, 0xCD, 0xBB, 0xB2, 0x8B, 0x10, 0x00, 0xA0, 'x'};
    for (std::size_t i = 0; i < sizeof bytes; ++i)
        cells[i] = TScreenCell{bytes[i], 0x1F};
    // Cells are stored row by row, so with a width of 10 index 10 is the first cell of row 1.
    cells[10] = TScreenCell{'A', 0x70};
    d.flush(cells.data(), 10, 2, {4, 1}, csBlock);

    // Byte 0x10 shows as the code page's arrow glyph and 0x00 as a blank. The tenth column was not
    // overwritten and keeps its space.
    EXPECT_EQ(d.row(0), "╔═╗▓ő►" " " "áx ");
    EXPECT_EQ(d.row(1), "A         ");
    EXPECT_EQ(d.text(), d.row(0) + "\n" + d.row(1));
    // ch and attr take x first, whereas row and bytes take the row first.
    EXPECT_EQ(d.ch(4, 0), 0x8B);
    EXPECT_EQ(d.attr(4, 0), 0x1F);
    EXPECT_EQ(d.attr(0, 1), 0x70);
    EXPECT_EQ(d.ch(10, 0), 0);   // outside: no crash, nothing
    EXPECT_EQ(d.cursorPos(), (TPoint{4, 1}));
    EXPECT_EQ(d.cursorShape(), csBlock);
    EXPECT_EQ(d.flushCount(), 1);

    // A bigger buffer than the screen is clipped, not overrun.
    std::vector<TScreenCell> big(40 * 5, TScreenCell{'#', 0x07});
    d.flush(big.data(), 40, 5, {0, 0}, csHidden);
    EXPECT_EQ(d.row(1), "##########");
}

TEST(HeadlessScreen, PartsOfARowInBytesAndUtf8)
{
    THeadlessDriver d(6, 2);
    std::vector<TScreenCell> cells(12, TScreenCell{' ', 0x07});
    const unsigned char bytes[] = {0xC9, 'a', 0x8B, 0x00, 'b', 0xBB};
    for (std::size_t i = 0; i < sizeof bytes; ++i)
        cells[i] = TScreenCell{bytes[i], 0x1F};
    d.flush(cells.data(), 6, 2, {0, 0}, csHidden);

    // A length of -1 means up to the right edge. Columns off the screen are cut, not shifted: x =
    // -2 with n = 3 covers columns -2, -1 and 0, and only column 0 is left. The zero byte is built
    // with a count because a literal would end there, and "\xC9" stands apart from "a" because a
    // is a hex digit.
    struct Case {
        int y, x, n;
        std::string expected;
    } cases[] = {
        {0, 0, -1, std::string("\xC9" "a\x8B", 3) + std::string(1, '\0') + "b\xBB"},
        {0, 1, 2, "a\x8B"},
        {0, 4, -1, "b\xBB"},
        {0, 4, 10, "b\xBB"},     // cut at the right edge
        {0, -2, 3, "\xC9"},      // and at the left one
        {1, 0, 3, "   "},
        {2, 0, 3, ""},           // below the screen
        {0, 6, 2, ""},
        {0, 2, 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(d.bytes(c.y, c.x, c.n), c.expected) << c.y << "," << c.x << "," << c.n;
    // The same columns in UTF-8: a character is one column, whatever its length.
    EXPECT_EQ(d.row(0, 1, 2), "aő");
    EXPECT_EQ(d.row(0, 4, 10), "b╗");
    EXPECT_EQ(d.row(0, -2, 3), "╔");
    EXPECT_EQ(d.row(2, 0, 3), "");
    EXPECT_EQ(d.row(1), "      ");
}

TEST(HeadlessScript, HandMadeEventsAreTheScriptedOnes)
{
    THeadlessDriver d;
    d.key('a').key(kbF2, kbShift).key(0xA0).mouse(evMouseWheel, {3, 4}, 0, meMouseMoved, mwUp);
    // Has to list the same events in the same order as the chain above, as the loop pairs them one
    // by one.
    const TEvent made[] = {THeadlessDriver::keyEvent('a'), THeadlessDriver::keyEvent(kbF2, kbShift),
                           THeadlessDriver::keyEvent(0xA0),
                           THeadlessDriver::mouseEvent(evMouseWheel, {3, 4}, 0, meMouseMoved, mwUp)};
    for (const TEvent &m : made) {
        TEvent ev = read(d);
        ASSERT_EQ(ev.what, m.what);
        // Key and mouse data share storage in TEvent, so only the half that what selects may be
        // compared.
        if (m.what == evKeyDown) {
            EXPECT_EQ(ev.keyDown.keyCode, m.keyDown.keyCode);
            EXPECT_EQ(ev.keyDown.controlKeyState, m.keyDown.controlKeyState);
            // Stops on a mismatch, because the text comparison below relies on both lengths.
            ASSERT_EQ(ev.keyDown.textLength, m.keyDown.textLength);
            EXPECT_EQ(std::string(ev.keyDown.text, ev.keyDown.textLength),
                      std::string(m.keyDown.text, m.keyDown.textLength));
        } else {
            EXPECT_EQ(ev.mouse.where, m.mouse.where);
            EXPECT_EQ(ev.mouse.buttons, m.mouse.buttons);
            EXPECT_EQ(ev.mouse.eventFlags, m.mouse.eventFlags);
            EXPECT_EQ(ev.mouse.wheel, m.mouse.wheel);
        }
    }
    // Printable character codes carry their byte as text; other keys none.
    EXPECT_EQ(made[0].keyDown.textLength, 1);
    EXPECT_EQ(made[1].keyDown.textLength, 0);
    // text holds plain char, which may be signed; the character literal has the same sign, where
    // the number 0xA0 would not compare equal.
    EXPECT_EQ(made[2].keyDown.text[0], '\xA0');
}

// Through the program's own event loop: then() sees the earlier keys handled
// and their drawing flushed.
class RecordingApp : public TApplication {
public:
    // TProgInit is a virtual base, so the most derived class has to initialise it; the arguments
    // TApplication passes are not used here.
    RecordingApp()
        : TProgInit(&TApplication::initStatusLine, &TApplication::initMenuBar, &TApplication::initDeskTop)
    {
    }
    // Collects lower-case letters and redraws all of them in row 1, so a test can compare what was
    // handled with what is shown. Everything else, cmQuit and the screen change included, goes on
    // to TApplication.
    void handleEvent(TEvent &ev) override
    {
        if (ev.what == evKeyDown && ev.keyDown.charScan.charCode >= 'a' &&
            ev.keyDown.charScan.charCode <= 'z') {
            keys += char(ev.keyDown.charScan.charCode);
            TDrawBuffer b;
            b.moveStr(0, keys.c_str(), 0x1E);
            writeLine(0, 1, short(keys.size()), 1, b);
            clearEvent(ev);
            return;
        }
        TApplication::handleEvent(ev);
    }
    std::string keys;
};

TEST(HeadlessProgram, ThenRunsAfterEarlierInputWasHandledAndShown)
{
    auto *d = new THeadlessDriver;
    TScreen::setDriver(d);
    RecordingApp *app = new RecordingApp;
    std::string seenKeys, seenRow;
    TPoint seenSize{0, 0};
    // Both samples must be taken inside the run. keys shows that a and b were handled, and row 1
    // shows "ab" only if the drawing also reached the driver.
    d->type("ab").then([&] {
        seenKeys = app->keys;
        seenRow = d->row(1).substr(0, 2);
    });
    d->resize(90, 30).then([&] {
        seenSize = app->size;
        TEvent quit{};
        quit.what = evCommand;
        quit.message.command = cmQuit;
        // Posting cmQuit is what ends run(); without it the script would run out and the read
        // would throw.
        app->putEvent(quit);
    }).idle();   // the round in which the program takes the posted command
    app->run();
    EXPECT_EQ(seenKeys, "ab");
    EXPECT_EQ(seenRow, "ab");
    EXPECT_EQ(seenSize, (TPoint{90, 30}));
    // The program is torn down while its driver is still set; keep this order.
    TObject::destroy(app);
    TScreen::setDriver(nullptr);
}

TEST(HeadlessProgram, ForgottenDialogFailsInsteadOfHanging)
{
    auto *d = new THeadlessDriver;
    TScreen::setDriver(d);
    RecordingApp *app = new RecordingApp;
    d->key('q');
    // Nothing in the script quits the program, so the read after q throws, and the exception
    // leaves through run(). The app object survives that and still has to be destroyed below.
    EXPECT_THROW(app->run(), THeadlessExhausted);
    EXPECT_EQ(app->keys, "q");
    TObject::destroy(app);
    TScreen::setDriver(nullptr);
}

} // namespace
