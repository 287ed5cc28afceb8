// Event routing, focus, modality, palettes and drawing of the framework core.
#define Uses_TApplication
#define Uses_TDialog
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

} // namespace
