// Test fixture for the dialog controls: an application on an in-memory
// terminal with scripted input, and helpers to build events and read cells.
// (A stand-in until the shared headless driver is on main.)
#ifndef TESTS_CONTROL_FIXTURE_H
#define TESTS_CONTROL_FIXTURE_H

#define Uses_TApplication
#define Uses_TDialog
#define Uses_TButton
#define Uses_TRadioButtons
#define Uses_TInputLine
#define Uses_TStaticText
#define Uses_TLabel
#include <tvision/tv.h>

#include "display_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class ScriptDriver : public TDisplayDriver {
public:
    struct Step {
        TEvent event;
        std::function<void()> action;
    };

    ScriptDriver(int w, int h) : w_(w), h_(h), cells_(std::size_t(w) * h, TScreenCell{' ', 0x07}) {}

    TPoint size() const override { return {w_, h_}; }
    int colors() const override { return 16; }

    // Out of script, the driver types Esc so a modal loop ends; ranDry tells.
    bool readEvent(TEvent &ev, int) override
    {
        while (!steps_.empty()) {
            Step s = steps_.front();
            steps_.pop_front();
            if (s.action) {
                s.action();
                continue;
            }
            ev = s.event;
            return true;
        }
        ranDry = true;
        ev = keyEvent(kbEsc);
        return true;
    }

    void flush(const TScreenCell *cells, int width, int height, TPoint cursor, TCursorShape shape) override
    {
        if (width == w_ && height == h_)
            cells_.assign(cells, cells + std::size_t(width) * height);
        cursor_ = cursor;
        shape_ = shape;
    }

    static TEvent keyEvent(ushort code, ushort mods = 0)
    {
        TEvent e{};
        e.what = evKeyDown;
        e.keyDown.keyCode = code;
        e.keyDown.controlKeyState = mods;
        return e;
    }

    static TEvent mouseEvent(ushort what, TPoint where, ushort flags = 0)
    {
        TEvent e{};
        e.what = what;
        e.mouse.where = where;
        e.mouse.buttons = mbLeftButton;
        e.mouse.eventFlags = flags;
        return e;
    }

    void key(ushort code, ushort mods = 0) { steps_.push_back({keyEvent(code, mods), {}}); }
    void mouse(ushort what, TPoint where) { steps_.push_back({mouseEvent(what, where), {}}); }
    void then(std::function<void()> f) { steps_.push_back({TEvent{}, std::move(f)}); }

    uchar ch(int x, int y) const { return cells_[std::size_t(y) * w_ + x].ch; }
    uchar attr(int x, int y) const { return cells_[std::size_t(y) * w_ + x].attr; }
    std::string row(int y, int x = 0, int n = -1) const
    {
        if (n < 0)
            n = w_ - x;
        std::string s;
        for (int i = x; i < x + n; ++i)
            s += char(ch(i, y));
        return s;
    }
    TPoint cursor() const { return cursor_; }
    TCursorShape shape() const { return shape_; }

    bool ranDry = false;

private:
    int w_, h_;
    std::vector<TScreenCell> cells_;
    std::deque<Step> steps_;
    TPoint cursor_{0, 0};
    TCursorShape shape_ = csHidden;
};

class TestApp : public TApplication {
public:
    TestApp() : TProgInit(&TProgram::initStatusLine, &TProgram::initMenuBar, &TProgram::initDeskTop) {}

    // The event a control posted, if any, taken from the pending slot.
    static TEvent takePosted()
    {
        TEvent e = pending;
        pending.what = evNothing;
        return e;
    }
};

// Gray-dialog attributes in the colour palette.
namespace attr {
const uchar buttonNormal = 0x20, buttonDefault = 0x2B, buttonSelected = 0x2F, buttonDisabled = 0x78,
            buttonShortcut = 0x2E, buttonShadow = 0x70;
const uchar clusterNormal = 0x30, clusterSelected = 0x3F, clusterShortcut = 0x3E, clusterDisabled = 0x38;
const uchar inputNormal = 0x1F, inputSelection = 0x2F, inputArrow = 0x1A;
const uchar staticText = 0x70, labelNormal = 0x70, labelLight = 0x7F, labelShortcut = 0x7E;
} // namespace attr

// An application with one dialog on its desktop; controls go into the dialog.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TEventQueue::clear();
        driver = new ScriptDriver(80, 25);
        TScreen::setDriver(driver);
        app = new TestApp;
    }

    void TearDown() override
    {
        TObject::destroy(app);
        TEventQueue::clear();
        TScreen::setDriver(nullptr);
    }

    // A dialog for (0, 0) of the desktop. Controls go in before open(), as
    // a program builds a dialog before it shows it.
    TDialog *makeDialog(int w = 60, int h = 16)
    {
        dialog = new TDialog(TRect(0, 0, w, h), "Test");
        return dialog;
    }

    // Puts the dialog on the desktop as its active window.
    void open() { TProgram::deskTop->insert(dialog); }

    template <class V> V *add(V *v)
    {
        dialog->insert(v);
        return v;
    }

    // Sends a key through the dialog's three passes, as its modal loop would.
    TEvent sendKey(ushort code, ushort mods = 0)
    {
        TEvent e = ScriptDriver::keyEvent(code, mods);
        dialog->handleEvent(e);
        return e;
    }

    // A press at a view's local point; the script holds what follows it.
    TEvent sendMouseDown(TView *v, TPoint local, ushort flags = 0)
    {
        TEvent e = ScriptDriver::mouseEvent(evMouseDown, v->makeGlobal(local), flags);
        dialog->handleEvent(e);
        return e;
    }

    void scriptMouse(ushort what, TView *v, TPoint local) { driver->mouse(what, v->makeGlobal(local)); }

    // Screen cells of a view, after a flush.
    TPoint at(TView *v, int x, int y) { return v->makeGlobal({x, y}); }
    uchar chAt(TView *v, int x, int y)
    {
        TScreen::flushScreen();
        TPoint p = at(v, x, y);
        return driver->ch(p.x, p.y);
    }
    uchar attrAt(TView *v, int x, int y)
    {
        TScreen::flushScreen();
        TPoint p = at(v, x, y);
        return driver->attr(p.x, p.y);
    }
    std::string rowOf(TView *v, int y)
    {
        TScreen::flushScreen();
        TPoint p = at(v, 0, y);
        return driver->row(p.y, p.x, v->size.x);
    }

    TPoint cursorPos()
    {
        TScreen::flushScreen();
        return driver->cursor();
    }
    TCursorShape cursorShape()
    {
        TScreen::flushScreen();
        return driver->shape();
    }

    // s padded with blanks to n columns.
    static std::string padded(std::string s, std::size_t n)
    {
        s.resize(std::max(n, s.size()), ' ');
        return s;
    }

    ScriptDriver *driver = nullptr;
    TestApp *app = nullptr;
    TDialog *dialog = nullptr;
};

#endif
