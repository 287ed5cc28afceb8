// An in-memory terminal for the list, scroll-bar and message-box tests: it
// hands out scripted input in order and lets the test read the screen buffer.
#ifndef TESTS_SCRIPTED_TERMINAL_H
#define TESTS_SCRIPTED_TERMINAL_H

#define Uses_TApplication
#include <tvision/tv.h>

#include "display_driver.h"
#include "screen_buffer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>

// Input is a queue of items, each an event or an action, that the test fills before or during a
// run. readEvent runs the actions at the front and then hands over one event, so an action placed
// between two keys sees the screen after the first and before the second. flush draws nothing: the
// screen functions below read tvscreen's cells directly. AppFixtureBase installs the terminal
// before it builds the application and takes the application down before it removes the driver. A
// BroadcastProbe placed in a group logs broadcasts for later counting.
class ScriptedTerminal : public TDisplayDriver {
public:
    ScriptedTerminal(int w = 80, int h = 25) : w_(w), h_(h) {}

    TPoint size() const override { return {w_, h_}; }
    int colors() const override { return 16; }
    void flush(const TScreenCell *, int, int, TPoint, TCursorShape) override {}

    // Returns true in every case and ignores the wait time, so the program never sees an idle
    // poll.
    bool readEvent(TEvent &ev, int) override
    {
        while (!script_.empty() && script_.front().action) {
            // The action is moved out and its item popped before the call, so it may append to the
            // script itself without disturbing the item being run.
            auto f = std::move(script_.front().action);
            script_.pop_front();
            f();
        }
        if (script_.empty()) {
            // Out of script: end whatever loop waits, alternating a release
            // (tracking loops) and Esc (modal loops); the test checks starved().
            if (++starved_ > 1000) {
                std::fputs("script exhausted and the program keeps waiting\n", stderr);
                std::abort();
            }
            // The count is raised first, so the 1st starved read gives a release, the 2nd Esc, and
            // the 1001st aborts. It is not reset when more script arrives.
            if (starved_ % 2)
                ev = mouseEvent(evMouseUp, TScreen::screenWidth - 1, 0, 0);
            else
                ev = keyEvent(kbEsc, 0);
            return true;
        }
        ev = script_.front().event;
        script_.pop_front();
        return true;
    }

    int starved() const { return starved_; }

    // Script building: each call appends, in the order the program will read.
    void key(ushort code, ushort mods = 0) { push(keyEvent(code, mods)); }
    void type(const char *text)
    {
        for (const char *p = text; *p; ++p)
            push(charEvent(uchar(*p)));
    }
    void mouse(ushort what, int x, int y, ushort flags = 0, uchar buttons = mbLeftButton)
    {
        push(mouseEvent(what, x, y, flags, buttons));
    }
    // The flags go on the press only; the release carries none.
    void click(int x, int y, ushort flags = 0)
    {
        mouse(evMouseDown, x, y, flags);
        mouse(evMouseUp, x, y);
    }
    void doubleClick(int x, int y)
    {
        click(x, y);
        click(x, y, meDoubleClick);
    }
    void wheel(int x, int y, uchar dir)
    {
        TEvent e = mouseEvent(evMouseWheel, x, y, 0, 0);
        e.mouse.wheel = dir;
        push(e);
    }
    void then(std::function<void()> f)
    {
        Item i{};
        i.action = std::move(f);
        script_.push_back(std::move(i));
    }

    static TEvent keyEvent(ushort code, ushort mods)
    {
        TEvent e;
        std::memset(&e, 0, sizeof e);
        e.what = evKeyDown;
        e.keyDown.keyCode = code;
        e.keyDown.controlKeyState = mods;
        return e;
    }
    static TEvent charEvent(uchar c)
    {
        static const uchar spaceScan = 0x39;
        // A space gets its scan code in the high byte, 0x3920; other characters have 0 there, so
        // 'a' is 0x0061.
        TEvent e = keyEvent(ushort(c == ' ' ? (spaceScan << 8) | c : c), 0);
        e.keyDown.text[0] = char(c);
        e.keyDown.textLength = 1;
        return e;
    }
    static TEvent mouseEvent(ushort what, int x, int y, ushort flags, uchar buttons = mbLeftButton)
    {
        TEvent e;
        std::memset(&e, 0, sizeof e);
        e.what = what;
        e.mouse.where = {x, y};
        e.mouse.eventFlags = flags;
        e.mouse.buttons = buttons;
        return e;
    }

private:
    struct Item {
        TEvent event;
        std::function<void()> action;
    };
    void push(const TEvent &e)
    {
        Item i{};
        i.event = e;
        script_.push_back(std::move(i));
    }

    int w_, h_;
    int starved_ = 0;
    std::deque<Item> script_;
};

// Screen reading: bytes as the views wrote them.
inline uchar screenChar(int x, int y)
{
    // Cells lie row by row: on an 80-column screen column 5 of row 2 is cell 165. x and y must be
    // on the screen.
    return tvscreen::cells()[std::size_t(y) * TScreen::screenWidth + x].ch;
}
inline uchar screenAttr(int x, int y)
{
    return tvscreen::cells()[std::size_t(y) * TScreen::screenWidth + x].attr;
}
// A run that passes the right edge goes on at the start of the next row.
inline std::string screenText(int x, int y, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += char(screenChar(x + i, y));
    return s;
}
// Column x, rows y .. y+n-1, for vertical bars.
inline std::string screenColumn(int x, int y, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += char(screenChar(x, y + i));
    return s;
}

class TestApp : public TApplication {
public:
    TestApp() : TProgInit(&TApplication::initStatusLine, &TApplication::initMenuBar, &TApplication::initDeskTop) {}
};

// A fresh application on a fresh scripted terminal.
struct AppFixtureBase {
    ScriptedTerminal *term = nullptr;
    TestApp *app = nullptr;

    void start()
    {
        TEventQueue::clear();
        term = new ScriptedTerminal();
        TScreen::setDriver(term);
        app = new TestApp();
    }
    void stop()
    {
        TObject::destroy(app);
        app = nullptr;
        TEventQueue::clear();
        TScreen::setDriver(nullptr);
        term = nullptr;
        // The palette is static and outlives the application, so a test that changes it would
        // otherwise colour the next one.
        TProgram::appPalette = apColor;
    }
};

// A view that records the broadcasts its owner receives.
class BroadcastProbe : public TView {
public:
    struct Seen {
        ushort command;
        void *info;
    };

    BroadcastProbe() : TView(TRect(0, 0, 0, 0)) { eventMask = evBroadcast; }
    void handleEvent(TEvent &e) override
    {
        // The event is not cleared, so recording it takes it from no other view.
        if (e.what == evBroadcast)
            seen.push_back({e.message.command, e.message.infoPtr});
    }
    // A null info matches every sender, so broadcasts whose pointer is null cannot be counted
    // apart.
    int count(ushort command, void *info = nullptr) const
    {
        int n = 0;
        for (const Seen &s : seen)
            if (s.command == command && (!info || s.info == info))
                ++n;
        return n;
    }

    std::deque<Seen> seen;
};

#endif
