// An application on a headless 80 x 25 screen: made in SetUp, destroyed in
// TearDown, driven by the script of its THeadlessDriver, with readers of the
// screen as the views last drew it.
#ifndef TESTS_HEADLESS_APP_H
#define TESTS_HEADLESS_APP_H

#define Uses_TApplication
#include <tvision/tv.h>

#include "headless_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// The framework's own application: status line, menu bar, desktop.
class TestApp : public TApplication {
public:
    TestApp() : TProgInit(&TApplication::initStatusLine, &TApplication::initMenuBar, &TApplication::initDeskTop) {}

    // The event a view posted (putEvent), if any, taken from the pending slot.
    static TEvent takePosted()
    {
        TEvent e = pending;
        pending.what = evNothing;
        return e;
    }
};

// When the program waits with the script run out, counts it in `starved` and
// fails the test, then ends whatever loop waits: a mouse release for a
// tracking loop, then endKey for a modal one. A loop that still does not end
// aborts the test program rather than hang it.
inline void endLoopsWhenExhausted(THeadlessDriver &d, int &starved, ushort endKey = kbEsc)
{
    d.onExhausted = [&d, &starved, endKey] {
        if (++starved == 1)
            ADD_FAILURE() << "the program waits for input and the script is exhausted";
        if (starved > 100) {
            std::fputs("script exhausted and the program keeps waiting\n", stderr);
            std::abort();
        }
        d.mouse(evMouseUp, {TScreen::screenWidth - 1, 0}, mbLeftButton).key(endKey);
    };
}

// Posts a command from inside the program's loop, as a view would; the idle
// round after it is when the program takes it.
inline void postCommand(THeadlessDriver &d, ushort command)
{
    d.then([command] {
        TEvent e{};
        e.what = evCommand;
        e.message.command = command;
        e.message.infoPtr = nullptr;
        TProgram::application->putEvent(e);
    });
    d.idle();
}

class HeadlessApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        TEventQueue::clear();
        drv = new THeadlessDriver(80, 25);
        endLoopsWhenExhausted(*drv, starved);
        TScreen::setDriver(drv);
        app = createApp();
    }

    void TearDown() override
    {
        EXPECT_EQ(starved, 0);
        TObject::destroy(app);
        app = nullptr;
        TEventQueue::clear();
        TScreen::setDriver(nullptr);
        drv = nullptr;
        TProgram::appPalette = apColor;
    }

    // A test wanting another application overrides this.
    virtual TApplication *createApp() { return new TestApp; }

    // The screen in code page 852 bytes, flushed first: what the views drew
    // until now, also between two steps of a script.
    uchar screenChar(int x, int y)
    {
        TScreen::flushScreen();
        return drv->ch(x, y);
    }
    uchar screenAttr(int x, int y)
    {
        TScreen::flushScreen();
        return drv->attr(x, y);
    }
    std::string screenText(int x, int y, int n)
    {
        TScreen::flushScreen();
        return drv->bytes(y, x, n);
    }
    // Column x, rows y .. y+n-1, for vertical bars.
    std::string screenColumn(int x, int y, int n)
    {
        TScreen::flushScreen();
        std::string s;
        for (int i = 0; i < n; ++i)
            s += char(drv->ch(x, y + i));
        return s;
    }
    TPoint cursorPos()
    {
        TScreen::flushScreen();
        return drv->cursorPos();
    }
    TCursorShape cursorShape()
    {
        TScreen::flushScreen();
        return drv->cursorShape();
    }

    THeadlessDriver *drv = nullptr;
    TApplication *app = nullptr;
    int starved = 0;   // times the program waited with the script run out
};

#endif
