/*
 * Tests a scroll bar inside a gray dialog by comparing screen cells, the bar's fields and the
 * broadcasts it sends. Direct calls such as setParams and handleEvent are checked at once. Mouse
 * and wheel input is queued on the driver and takes effect when run() adds Esc and runs the dialog
 * modally, so it has to be queued first. A probe in the same dialog records the broadcasts that
 * the tests count.
 */
#include "broadcast_probe.h"
#include "headless_app.h"

#include <tvision/scrollbar.h>

#include <gtest/gtest.h>

namespace {

// page fills the track beside the thumb; empty fills the whole track when minimum and maximum are
// equal.
const char up = '\x1E', down = '\x1F', left = '\x11', right = '\x10', page = '\xB1', thumb = '\xFE',
           empty = '\xB2';

// Arrow, track with the thumb at pos (0: no thumb, empty track), arrow.
std::string bar(char back, char fwd, int len, int pos)
{
    std::string s(1, back);
    // The first arrow is cell 0, so pos is a plain index into the string: bar(up, down, 10, 5)
    // gives an arrow, four page cells, the thumb, three page cells and an arrow.
    for (int i = 1; i < len - 1; ++i)
        s += pos == 0 ? empty : (i == pos ? thumb : page);
    return s + fwd;
}

// A gray dialog at screen (10, 4) with a vertical bar (screen column 40, rows
// 6..15) and a horizontal one (screen row 17, columns 12..23).
class ScrollBarTest : public HeadlessApp {
protected:
    void SetUp() override
    {
        HeadlessApp::SetUp();
        // Black-and-white tells page area (0x70) from arrows and thumb (0x07).
        TProgram::appPalette = apBlackWhite;
        dialog = new TDialog(TRect(10, 3, 50, 18), "Bars");
        probe = new BroadcastProbe;
        // Bars broadcast to their owner, so the probe has to be a subview of the same dialog.
        dialog->insert(probe);
        vbar = new TScrollBar(TRect(30, 2, 31, 12));
        hbar = new TScrollBar(TRect(2, 13, 14, 14));
        dialog->insert(vbar);
        dialog->insert(hbar);
        TProgram::deskTop->insert(dialog);
        app->redraw();
    }
    // Runs the dialog on the script so far, then Esc.
    void run()
    {
        // Without this key the modal loop would not end. The desktop already owns the dialog, so
        // execView leaves it inserted and the bars can still be read afterwards.
        drv->key(kbEsc);
        TProgram::deskTop->execView(dialog);
    }

    TDialog *dialog = nullptr;
    BroadcastProbe *probe = nullptr;
    TScrollBar *vbar = nullptr;
    TScrollBar *hbar = nullptr;
};

TEST_F(ScrollBarTest, DrawsArrowsTrackAndThumbWhereTheValueSays)
{
    struct Case {
        int value, min, max, pos;
    };
    // Ten cells: thumb cells 1..8.
    const Case vertical[] = {{0, 0, 0, 0}, {0, 0, 49, 1}, {25, 0, 49, 5}, {49, 0, 49, 8}, {-5, -10, 0, 5}};
    // The value's offset is scaled to the seven steps between cells 1 and 8 and rounded: 25 of
    // 0..49 gives (25 * 7 + 24) / 49 = 4, plus 1 is cell 5. Equal limits give no thumb.
    for (const Case &c : vertical) {
        vbar->setParams(c.value, c.min, c.max, 1, 1);
        SCOPED_TRACE(testing::Message() << "value " << c.value << " of " << c.min << ".." << c.max);
        EXPECT_EQ(screenColumn(40, 6, 10), bar(up, down, 10, c.pos));
        EXPECT_EQ(screenAttr(40, 6), 0x07);
        EXPECT_EQ(screenAttr(40, 15), 0x07);
        for (int y = 1; y < 9; ++y)
            EXPECT_EQ(screenAttr(40, 6 + y), y == c.pos ? 0x07 : 0x70) << "cell " << y;
    }
    // Twelve cells: nine track cells.
    hbar->setParams(3, 0, 9, 1, 1);
    EXPECT_EQ(screenText(12, 17, 12), bar(left, right, 12, 4));
    hbar->setParams(9, 0, 9, 1, 1);
    EXPECT_EQ(screenText(12, 17, 12), bar(left, right, 12, 10));
}

TEST_F(ScrollBarTest, SetParamsClampsAndBroadcastsOnlyValueChanges)
{
    vbar->setParams(60, 0, 49, 9, 1);
    EXPECT_EQ(vbar->value, 49);
    EXPECT_EQ(probe->count(cmScrollBarChanged, vbar), 1);

    vbar->setRange(0, 98);   // value kept, thumb redrawn half way
    EXPECT_EQ(vbar->value, 49);
    EXPECT_EQ(probe->count(cmScrollBarChanged), 1);
    EXPECT_EQ(screenColumn(40, 6, 10), bar(up, down, 10, 5));

    vbar->setParams(5, 10, 3, 4, 2);   // max below min: the range collapses onto min
    EXPECT_EQ(vbar->minVal, 10);
    EXPECT_EQ(vbar->maxVal, 10);
    EXPECT_EQ(vbar->value, 10);
    EXPECT_EQ(probe->count(cmScrollBarChanged), 2);
    EXPECT_EQ(screenColumn(40, 6, 10), bar(up, down, 10, 0));

    vbar->setStep(7, 3);
    // Setting the value it already has sends nothing, so the count stays at two: 0 to 49, then 49
    // to 10.
    vbar->setValue(10);
    EXPECT_EQ(vbar->pgStep, 7);
    EXPECT_EQ(vbar->arStep, 3);
    EXPECT_EQ(probe->count(cmScrollBarChanged), 2);
}

TEST_F(ScrollBarTest, KeysInThePostProcessPassStepPageAndJump)
{
    // A group offers a key to post-process views after the focused view. The flag puts both bars
    // in that phase, so each key also tests that the bar of the other orientation ignores it.
    vbar->options |= ofPostProcess;
    hbar->options |= ofPostProcess;
    struct Case {
        const char *name;
        bool vertical;
        ushort key;
        int expected;   // -1: not handled
    };
    // Expected values follow from the start at 10 with page 5 and arrow step 1: PgDn gives 15, Up
    // gives 9, and the jump keys go to the limits 0 and 49.
    const Case cases[] = {
        {"Up", true, kbUp, 9},           {"Down", true, kbDown, 11},
        {"PgUp", true, kbPgUp, 5},       {"PgDn", true, kbPgDn, 15},
        {"Ctrl-PgUp", true, kbCtrlPgUp, 0}, {"Ctrl-PgDn", true, kbCtrlPgDn, 49},
        {"Ctrl-E", true, kbCtrlE, 9},    {"Ctrl-C", true, kbCtrlC, 15},
        {"Left", false, kbLeft, 9},      {"Right", false, kbRight, 11},
        {"Ctrl-Left", false, kbCtrlLeft, 5}, {"Ctrl-Right", false, kbCtrlRight, 15},
        {"Home", false, kbHome, 0},      {"End", false, kbEnd, 49},
        {"Ctrl-S", false, kbCtrlS, 9},   {"F2", true, kbF2, -1},
        {"letter", false, 'a', -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        vbar->setParams(10, 0, 49, 5, 1);
        hbar->setParams(10, 0, 49, 5, 1);
        // Has to follow the two setParams calls, because resetting a moved bar broadcasts a change
        // of its own.
        probe->seen.clear();
        TEvent e = THeadlessDriver::keyEvent(c.key);
        dialog->handleEvent(e);
        TScrollBar *moved = c.vertical ? vbar : hbar;
        TScrollBar *other = c.vertical ? hbar : vbar;
        if (c.expected < 0) {
            EXPECT_EQ(e.what, evKeyDown);
            EXPECT_EQ(probe->count(cmScrollBarClicked), 0);
            EXPECT_EQ(moved->value, 10);
        } else {
            EXPECT_EQ(e.what, evNothing);
            EXPECT_EQ(moved->value, c.expected);
            EXPECT_EQ(probe->count(cmScrollBarClicked, moved), 1);
            EXPECT_EQ(probe->count(cmScrollBarChanged, moved), 1);
        }
        EXPECT_EQ(other->value, 10);
    }
}

TEST_F(ScrollBarTest, KeysNeedPostProcessAndAVisibleBar)
{
    vbar->setParams(10, 0, 49, 5, 1);
    TEvent e = THeadlessDriver::keyEvent(kbDown);
    dialog->handleEvent(e);
    EXPECT_EQ(e.what, evKeyDown);
    EXPECT_EQ(vbar->value, 10);

    vbar->options |= ofPostProcess;
    vbar->hide();
    // The event can be reused because the first call left it an unhandled evKeyDown.
    dialog->handleEvent(e);
    EXPECT_EQ(e.what, evKeyDown);
    EXPECT_EQ(vbar->value, 10);
}

TEST_F(ScrollBarTest, MouseStepsOnArrowsAndMovesTheThumbElsewhere)
{
    vbar->setParams(10, 0, 49, 5, 1);
    // Each check runs when the script reaches it: value so far and mouse-downs so far.
    int checks = 0;
    // The lambda runs later, inside run(), so name, value and clicks are copied while checks is
    // shared by reference. clicks is a running total, not a count per step.
    auto expect = [&](const char *name, int value, int clicks) {
        drv->then([this, &checks, name, value, clicks] {
            EXPECT_EQ(vbar->value, value) << name;
            EXPECT_EQ(probe->count(cmScrollBarClicked, vbar), clicks) << name;
            ++checks;
        });
    };
    drv->click({40, 6});
    expect("up arrow", 9, 1);
    drv->click({40, 15});
    drv->click({40, 15});
    expect("down arrow twice", 11, 3);
    // Pressed on the arrow, moved off and released: one step only.
    drv->mouse(evMouseDown, {40, 6}, mbLeftButton);
    drv->mouse(evMouseMove, {40, 10}, mbLeftButton, meMouseMoved);
    drv->mouse(evMouseUp, {40, 10}, mbLeftButton);
    expect("arrow, then away", 10, 4);
    // Page area: the thumb jumps to the cell clicked.
    drv->click({40, 13});
    // Cell 7 is six of the seven steps down: 297 / 7 = 42. That value draws the thumb on cell 7
    // again, where the next drag picks it up.
    expect("page area, cell 7", (6 * 49 + 3) / 7, 5);
    // The thumb (now on cell 7) dragged to cell 1, then past the bottom arrow (clamped).
    drv->mouse(evMouseDown, {40, 13}, mbLeftButton);
    drv->mouse(evMouseMove, {40, 7}, mbLeftButton, meMouseMoved);
    drv->mouse(evMouseUp, {40, 7}, mbLeftButton);
    expect("dragged to cell 1", 0, 6);
    drv->mouse(evMouseDown, {40, 7}, mbLeftButton);
    drv->mouse(evMouseMove, {40, 20}, mbLeftButton, meMouseMoved);
    drv->mouse(evMouseUp, {40, 20}, mbLeftButton);
    expect("dragged below the bar", 49, 7);
    run();
    // A scripted check that was never reached would fail nothing by itself, so the number run is
    // verified.
    EXPECT_EQ(checks, 6);
}

TEST_F(ScrollBarTest, WheelMovesTheBarOfItsOrientationByThreeArrowSteps)
{
    vbar->setParams(10, 0, 49, 5, 2);
    hbar->setParams(10, 0, 49, 5, 1);
    probe->seen.clear();
    drv->mouse(evMouseWheel, {0, 1}, 0, 0, mwDown);   // anywhere on the screen
    drv->mouse(evMouseWheel, {0, 1}, 0, 0, mwRight);
    drv->mouse(evMouseWheel, {70, 20}, 0, 0, mwUp);
    run();
    // Three arrow steps of 2 are 6, down and then up again; the horizontal bar moves by 3 * 1.
    EXPECT_EQ(vbar->value, 10 + 6 - 6);
    EXPECT_EQ(hbar->value, 13);
    EXPECT_EQ(probe->count(cmScrollBarChanged, vbar), 2);
    EXPECT_EQ(probe->count(cmScrollBarChanged, hbar), 1);
}

TEST_F(ScrollBarTest, WindowStandardBarsLieOnTheFrame)
{
    TWindow *w = new TWindow(TRect(0, 0, 30, 12), "W", wnNoNumber);
    TScrollBar *v = w->standardScrollBar(sbVertical | sbHandleKeyboard);
    TScrollBar *h = w->standardScrollBar(sbHorizontal);
    // The bars replace frame cells but leave the corners free: rows 1..10 of column 29, columns
    // 2..27 of row 11.
    EXPECT_EQ(v->getBounds(), TRect(29, 1, 30, 11));
    EXPECT_EQ(h->getBounds(), TRect(2, 11, 28, 12));
    EXPECT_EQ(v->owner, w);
    EXPECT_EQ(h->owner, w);
    EXPECT_TRUE(v->options & ofPostProcess);
    EXPECT_FALSE(h->options & ofPostProcess);

    TProgram::deskTop->insert(w);   // screen origin (0, 1)
    v->setParams(0, 0, 20, 9, 1);
    EXPECT_EQ(screenColumn(29, 2, 10), bar(up, down, 10, 1));
    // The horizontal bar was never given a range, so its track is empty.
    EXPECT_EQ(screenText(2, 12, 26), bar(left, right, 26, 0));

    // A key nobody else wants reaches the keyboard bar after the window had it.
    TEvent e = THeadlessDriver::keyEvent(kbPgDn);
    w->handleEvent(e);
    EXPECT_EQ(e.what, evNothing);
    EXPECT_EQ(v->value, 9);
}

} // namespace
