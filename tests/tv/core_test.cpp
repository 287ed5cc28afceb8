// Event routing, focus, modality, palettes and drawing of the framework core.
#define Uses_TApplication
#define Uses_TDialog
#define Uses_TStaticText
#include <tvision/tv.h>

#include "headless_app.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Fixture = HeadlessApp;

// Records which phase of its owner saw a key.
class Probe : public TView {
public:
    Probe(int x, std::vector<std::string> &log, std::string name, ushort opts)
        : TView(TRect(x, 1, x + 2, 2)), log(log), name(std::move(name))
    {
        options |= ofSelectable | opts;
    }
    void handleEvent(TEvent &e) override
    {
        if (e.what == evKeyDown) {
            const char *ph[] = {"focused", "pre", "post"};
            log.push_back(name + ":" + ph[owner->phase]);
        }
    }
    std::vector<std::string> &log;
    std::string name;
};

TEST_F(Fixture, FocusedEventsPassPreFocusedPostInOrder)
{
    std::vector<std::string> log;
    TDialog *d = new TDialog(TRect(0, 0, 20, 6), "t");
    d->insert(new Probe(1, log, "a", ofPreProcess));
    d->insert(new Probe(4, log, "b", 0));
    d->insert(new Probe(7, log, "c", ofPostProcess | ofPreProcess));
    d->selectNext(False); // first inserted: a
    TEvent e = THeadlessDriver::keyEvent('x');
    d->handleEvent(e);
    // Pre-process front to back (c newest), then current (a), then post-process.
    EXPECT_EQ(log, (std::vector<std::string>{"c:pre", "a:pre", "a:focused", "c:post"}));
    TObject::destroy(d);
}

TEST_F(Fixture, SelectNextWrapsInInsertionOrderAndSkipsDisabledAndHidden)
{
    std::vector<std::string> log;
    TDialog *d = new TDialog(TRect(0, 0, 30, 6), "t");
    Probe *a = new Probe(1, log, "a", 0), *b = new Probe(4, log, "b", 0), *c = new Probe(7, log, "c", 0),
          *x = new Probe(10, log, "x", 0);
    d->insert(a);
    d->insert(b);
    d->insert(c);
    d->insert(x);
    EXPECT_EQ(d->current, x); // the last inserted selectable view
    d->selectNext(False);
    EXPECT_EQ(d->current, a); // wraps to the first inserted
    b->setState(sfDisabled, True);
    c->hide();
    EXPECT_EQ(d->current, x); // hiding a selectable view resets the current one
    d->selectNext(False);
    EXPECT_EQ(d->current, a);
    d->selectNext(False);
    EXPECT_EQ(d->current, x); // b disabled, c hidden
    d->selectNext(True);
    EXPECT_EQ(d->current, a);
    TObject::destroy(d);
}

// A view that ends its modal loop with a command, after running a nested one.
class Ender : public TView {
public:
    Ender(ushort cmd, std::function<void()> first = {}) : TView(TRect(1, 1, 3, 2)), cmd(cmd), first(first)
    {
        options |= ofSelectable;
    }
    void handleEvent(TEvent &e) override
    {
        if (e.what == evKeyDown && e.keyDown.keyCode == 'q') {
            if (first)
                first();
            endModal(cmd);
            clearEvent(e);
        }
    }
    ushort cmd;
    std::function<void()> first;
};

TEST_F(Fixture, ExecViewNestsAndRestoresFocusAndCommands)
{
    TDialog *outer = new TDialog(TRect(0, 0, 30, 10), "outer");
    ushort innerResult = 0;
    outer->insert(new Ender(cmYes, [&] {
        TDialog *inner = new TDialog(TRect(0, 0, 20, 6), "inner");
        inner->insert(new Ender(cmNo, [] { TView::disableCommand(cmHelp); }));
        drv->key('q'); // ends the inner loop
        innerResult = TProgram::deskTop->execView(inner);
        EXPECT_TRUE(TView::commandEnabled(cmHelp)); // restored by execView
        TObject::destroy(inner);
    }));
    drv->key('q');
    drv->key('q');
    TView *before = TProgram::deskTop->current;
    ushort r = TProgram::deskTop->execView(outer);
    EXPECT_EQ(innerResult, cmNo);
    EXPECT_EQ(r, cmYes);
    EXPECT_EQ(TProgram::deskTop->current, before);
    EXPECT_EQ(outer->owner, nullptr);
    TObject::destroy(outer);
}

// A plain view that runs modally and ends its own loop.
class PlainModal : public TView {
public:
    PlainModal() : TView(TRect(0, 0, 1, 1)) {}
    ushort execute() override
    {
        endModal(cmOK);   // must not recurse when the top view is this plain view
        TProgram::application->endModal(cmOK);
        return cmYes;
    }
};

TEST_F(Fixture, EndModalDuringAPlainModalViewReturns)
{
    PlainModal *p = new PlainModal;
    EXPECT_EQ(TProgram::application->execView(p), cmYes);
    TObject::destroy(p);
}

TEST_F(Fixture, DialogEndsOnEscWithCancel)
{
    TDialog *d = new TDialog(TRect(0, 0, 20, 6), "d");
    drv->key(kbEsc);
    EXPECT_EQ(TProgram::deskTop->execView(d), cmCancel);
    TObject::destroy(d);
}

class Colored : public TView {
public:
    Colored() : TView(TRect(0, 0, 1, 1)) {}
    TPalette &getPalette() const override
    {
        static TPalette p("\x06\x0A\x00\x40", 4);
        return p;
    }
};

TEST_F(Fixture, PaletteMapsThroughOwnerChain)
{
    TDialog *d = new TDialog(TRect(0, 0, 20, 6), "d");
    Colored *v = new Colored;
    EXPECT_EQ(v->mapColor(1), 0x06); // not inserted: own bytes raw
    d->insert(v);
    TProgram::deskTop->insert(d);
    EXPECT_EQ(v->mapColor(1), 0x70); // static text: dialog 6 -> app 37
    EXPECT_EQ(v->getColor(0x0201), 0x2070); // button normal in the high byte
    EXPECT_EQ(v->mapColor(3), 0xCF);  // zero entry
    EXPECT_EQ(v->mapColor(4), 0xCF);  // beyond the dialog's 32 entries
    EXPECT_EQ(v->mapColor(5), 0xCF);  // beyond its own palette
    TObject::destroy(d);
}

TEST_F(Fixture, WindowDrawsFrameTitleAndShadowOverDesktop)
{
    TDialog *d = new TDialog(TRect(10, 5, 30, 10), "Cim");
    TProgram::deskTop->insert(d);
    TScreen::flushScreen();
    // Desktop starts on row 1, so the dialog's top row is screen row 6.
    EXPECT_EQ(drv->ch(10, 6), 0xC9);      // active: double line corner
    EXPECT_EQ(drv->ch(29, 6), 0xBB);
    EXPECT_EQ(drv->attr(10, 6), 0x7F);    // gray dialog frame active
    EXPECT_EQ(drv->ch(11, 10), 0xCD);
    int l = 3, i = (20 - l) / 2;
    EXPECT_EQ(drv->ch(10 + i, 6), 'C');
    EXPECT_EQ(drv->ch(10 + i - 1, 6), ' ');
    EXPECT_EQ(drv->ch(12, 6), '[');       // close icon
    EXPECT_EQ(drv->ch(13, 6), 0xFE);
    // Shadow: two columns right, one row below, offset by two.
    EXPECT_EQ(drv->ch(30, 7), 0xB0);
    EXPECT_EQ(drv->attr(30, 7), 0x08);
    EXPECT_EQ(drv->attr(31, 11), 0x08);
    EXPECT_EQ(drv->attr(11, 11), 0x71);   // left of the bottom strip: not shadowed
    EXPECT_EQ(drv->attr(30, 6), 0x71);    // top row right: not shadowed
    EXPECT_EQ(drv->ch(0, 1), 0xB0);       // desktop pattern
    TProgram::deskTop->remove(d);
    TScreen::flushScreen();
    EXPECT_EQ(drv->ch(10, 6), 0xB0);      // uncovered again
    EXPECT_EQ(drv->attr(30, 7), 0x71);
    TObject::destroy(d);
}

TEST_F(Fixture, FrameLinesAndIconsFollowActiveAndDragging)
{
    // Blue window, 20 wide at desktop (2, 2): its top line is screen row 3, columns 2..21.
    TWindow *w = new TWindow(TRect(2, 2, 22, 8), "Ab", 3);
    TWindow *other = new TWindow(TRect(40, 2, 60, 8), nullptr, 0);
    TProgram::deskTop->insert(w);
    struct Case {
        const char *state;
        std::function<void()> enter;
        uchar corner, lineAttr;
        bool icons;
    } cases[] = {
        {"active", [] {}, 0xC9, 0x1F, true},
        // Single lines, everything in the icon colour; the window stays active.
        {"dragging", [w] { w->setState(sfDragging, True); }, 0xDA, 0x1A, true},
        {"passive", [w, other] {
             w->setState(sfDragging, False);
             TProgram::deskTop->insert(other);
         }, 0xDA, 0x17, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        c.enter();
        EXPECT_EQ(screenChar(2, 3), c.corner);
        EXPECT_EQ(screenAttr(2, 3), c.lineAttr);
        EXPECT_EQ(screenText(11, 3, 2), "Ab");   // title centred: (20 - 2) / 2
        EXPECT_EQ(screenChar(15, 3), '3');       // number left of the zoom icon
        if (c.icons) {
            EXPECT_EQ(screenText(4, 3, 3), "[\xFE]");
            EXPECT_EQ(screenAttr(5, 3), 0x1A);
            EXPECT_EQ(screenText(17, 3, 3), "[\x18]");
        } else {
            EXPECT_EQ(screenChar(5, 3), 0xC4);
            EXPECT_EQ(screenChar(18, 3), 0xC4);
        }
    }
    TObject::destroy(other);
    TObject::destroy(w);
}

TEST_F(Fixture, KeyboardDragMovesByStepsJumpsToLimitsAndEscRestores)
{
    // A 20 x 6 window at (10, 5) on the 80 x 23 desktop; each case ends with Enter.
    struct Case {
        ushort key, mods;
        TPoint origin, size;
    } cases[] = {
        {kbRight, 0, {11, 5}, {20, 6}},
        {kbCtrlRight, 0, {18, 5}, {20, 6}},
        {kbCtrlLeft, 0, {2, 5}, {20, 6}},
        {kbCtrlDown, 0, {10, 9}, {20, 6}},
        {kbCtrlUp, 0, {10, 1}, {20, 6}},
        {kbHome, 0, {0, 5}, {20, 6}},
        {kbEnd, 0, {60, 5}, {20, 6}},
        {kbPgUp, 0, {10, 0}, {20, 6}},
        {kbPgDn, 0, {10, 17}, {20, 6}},
        {kbCtrlRight, kbShift, {10, 5}, {28, 6}},   // Shift resizes
        {'x', 0, {10, 5}, {20, 6}},                 // other keys do nothing
    };
    TWindow *w = new TWindow(TRect(10, 5, 30, 11), "w", 0);
    TProgram::deskTop->insert(w);
    TRect limits = TProgram::deskTop->getExtent();
    TPoint minSize, maxSize;
    w->sizeLimits(minSize, maxSize);
    const uchar mode = dmDragMove | dmDragGrow | dmLimitLoY;
    for (const Case &c : cases) {
        TRect start(10, 5, 30, 11);
        w->locate(start);
        drv->key(c.key, c.mods).key(kbEnter);
        TEvent e{};
        e.what = evCommand;
        w->dragView(e, mode, limits, minSize, maxSize);
        EXPECT_EQ(w->origin, c.origin) << std::hex << c.key;
        EXPECT_EQ(w->size, c.size) << std::hex << c.key;
    }
    drv->key(kbCtrlRight).key(kbPgDn).key(kbEsc);
    TEvent e{};
    e.what = evCommand;
    w->dragView(e, mode, limits, minSize, maxSize);
    EXPECT_EQ(w->getBounds(), TRect(10, 5, 30, 11));
    TObject::destroy(w);
}

// Records the room the frame offers for the title.
class HintedWindow : public TWindow {
public:
    HintedWindow(uchar f, short number)
        : TWindowInit(&TWindow::initFrame), TWindow(TRect(0, 0, 40, 8), "t", number)
    {
        flags = f;
    }
    const char *getTitle(short maxSize) override
    {
        hint = maxSize;
        return TWindow::getTitle(maxSize);
    }
    short hint = -1;
};

TEST_F(Fixture, FrameOffersTheTitleTheRoomLeftByIconsAndNumber)
{
    struct Case {
        uchar flags;
        short number, hint;
    } cases[] = {
        {0, 0, 30},
        {wfClose, 0, 24},
        {wfClose | wfZoom, 0, 24},
        {wfZoom, 5, 20},
        {0, 5, 26},
    };
    for (const Case &c : cases) {
        HintedWindow *w = new HintedWindow(c.flags, c.number);
        TProgram::deskTop->insert(w);
        EXPECT_EQ(w->hint, c.hint) << int(c.flags) << " " << c.number;
        TObject::destroy(w);
    }
}

TEST_F(Fixture, ScreenChangeResizesTheDesktop)
{
    drv->resize(100, 30);
    drv->then([] { TProgram::application->endModal(cmQuit); });
    drv->idle();
    app->run();
    EXPECT_EQ(TScreen::screenWidth, 100);
    EXPECT_EQ(TProgram::deskTop->size.x, 100);
    EXPECT_EQ(TProgram::deskTop->size.y, 28);
}

TEST_F(Fixture, ModalDialogKeepsItsSizeWhenTheTerminalShrinksAndGrowsBack)
{
    // 60 x 13 at desktop (10, 5), a 50-column text inside.
    TDialog *d = new TDialog(TRect(10, 5, 70, 18), "d");
    TStaticText *text = new TStaticText(TRect(5, 2, 55, 3), "text");
    d->insert(text);
    TRect during, after, textAfter;
    uchar bottomLeft = 0;
    drv->resize(30, 10).idle();
    drv->then([&] { during = d->getBounds(); });
    drv->resize(80, 25).idle();
    drv->then([&] {
        after = d->getBounds();
        textAfter = text->getBounds();
        bottomLeft = screenChar(0, 1 + 12);
    });
    drv->key(kbEsc);
    TProgram::deskTop->execView(d);
    // Clipped by the small screen, not cut; its top left corner shows.
    EXPECT_EQ(during, TRect(0, 0, 60, 13));
    EXPECT_EQ(after, TRect(0, 0, 60, 13));
    EXPECT_EQ(textAfter, TRect(5, 2, 55, 3));
    EXPECT_EQ(bottomLeft, 0xC8);   // the frame's bottom line, whole again
    TObject::destroy(d);
}

} // namespace
