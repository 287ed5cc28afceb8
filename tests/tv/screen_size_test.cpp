// The program on a screen that changes its size: windows kept whole, centred
// ones centred, and below the program's minimum size a notice in place of the
// views, which come back as they were.
#define Uses_TApplication
#define Uses_TDeskTop
#define Uses_TDialog
#define Uses_TInputLine
#define Uses_TKeys
#define Uses_TWindow
#include <tvision/tv.h>

#include "headless_app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ScreenSize = HeadlessApp;

const char notice80x25[] = "The terminal must be at least 80x25 (now: ";

// Every cell of the screen as last flushed: character and attribute.
std::vector<int> cellsOf(THeadlessDriver &d)
{
    TScreen::flushScreen();
    std::vector<int> cells;
    for (int y = 0; y < d.size().y; ++y)
        for (int x = 0; x < d.size().x; ++x)
            cells.push_back(d.ch(x, y) << 8 | d.attr(x, y));
    return cells;
}

// The non-blank rows of the screen, trimmed and joined by blanks.
std::string wordsOn(THeadlessDriver &d)
{
    TScreen::flushScreen();
    std::string all;
    for (int y = 0; y < d.size().y; ++y) {
        std::string r = d.row(y);
        const std::size_t a = r.find_first_not_of(' '), b = r.find_last_not_of(' ');
        if (a != std::string::npos)
            all += (all.empty() ? "" : " ") + r.substr(a, b - a + 1);
    }
    return all;
}

// Windows at 100x30, then a smaller screen and 100x30 again: a centred one is
// centred at each size, any other moved (and shrunk, if it may be resized)
// just far enough to be whole, and left there when the screen grows.
TEST_F(ScreenSize, WindowsStayWholeAndCentredOnesCentred)
{
    struct Case {
        const char *what;
        TRect bounds;          // on the desktop (or on the program), at 100x30
        bool centred, onProgram, dialog;
        TPoint shrinkTo;
        TRect shrunk, grown;   // bounds after the shrink and after growing back
    } cases[] = {
        // Centred at (30, 6) on the 100x28 desktop, and still inside at 80x25.
        {"centred, still inside", TRect(0, 0, 40, 16), true, false, true, {80, 25},
         TRect(20, 3, 60, 19), TRect(30, 6, 70, 22)},
        {"centred, out across", TRect(0, 0, 60, 13), true, false, true, {70, 25},
         TRect(5, 5, 65, 18), TRect(20, 7, 80, 20)},
        {"centred, out both ways", TRect(0, 0, 60, 13), true, false, true, {64, 16},
         TRect(2, 0, 62, 13), TRect(20, 7, 80, 20)},
        {"placed, out right and below", TRect(35, 12, 95, 25), false, false, true, {80, 25},
         TRect(20, 10, 80, 23), TRect(20, 10, 80, 23)},
        {"a box on the program itself", TRect(35, 12, 95, 25), false, true, true, {80, 25},
         TRect(20, 12, 80, 25), TRect(20, 12, 80, 25)},
        {"a dialog too wide to fit: its left edge shows", TRect(5, 2, 95, 12), false, false, true, {80, 25},
         TRect(0, 2, 90, 12), TRect(0, 2, 90, 12)},
        {"still inside", TRect(10, 3, 50, 13), false, false, true, {80, 25},
         TRect(10, 3, 50, 13), TRect(10, 3, 50, 13)},
        // A resizable window of fixed grow mode wider than the new screen is
        // narrowed to it, and keeps that width when the screen grows.
        {"a window too wide: narrowed", TRect(2, 1, 92, 11), false, false, false, {80, 25},
         TRect(0, 1, 80, 11), TRect(0, 1, 80, 11)},
    };
    // The script runs the program's loop until a step ends it.
    auto runUntilQuit = [this] {
        drv->then([] { TProgram::application->endModal(cmQuit); });
        drv->idle();
        app->run();
    };
    for (const Case &c : cases) {
        drv->resize(100, 30);
        runUntilQuit();
        TWindow *w = c.dialog ? new TDialog(c.bounds, "d") : new TWindow(c.bounds, "w", wnNoNumber);
        if (!c.dialog)
            w->growMode = 0;
        if (c.centred)
            w->options |= ofCentered;
        TGroup *owner = c.onProgram ? static_cast<TGroup *>(TProgram::application) : TProgram::deskTop;
        owner->insert(w);
        TRect afterShrink, afterGrow;
        drv->resize(c.shrinkTo.x, c.shrinkTo.y).idle();
        drv->then([&] { afterShrink = w->getBounds(); });
        drv->resize(100, 30).idle();
        drv->then([&] { afterGrow = w->getBounds(); });
        runUntilQuit();
        EXPECT_EQ(afterShrink, c.shrunk) << c.what;
        EXPECT_EQ(afterGrow, c.grown) << c.what;
        TObject::destroy(w);
    }
}

// The framework's own window (grow-all, relative) that the operator dragged
// partly off a 120x40 screen: at 80x25 it is scaled and whole inside; a
// centred dialog the operator moved is no longer re-centred, only kept inside.
TEST_F(ScreenSize, WindowsTheOperatorMovedAreKeptInsideNotCentred)
{
    drv->resize(120, 40);
    TWindow *help = new TWindow(TRect(0, 0, 50, 18), "w", wnNoNumber);
    help->options |= ofCentered;
    TDialog *box = new TDialog(TRect(0, 0, 40, 10), "d");
    box->options |= ofCentered;
    TRect helpAfter, boxAfter;
    TPoint boxMoved{};
    drv->then([&] {
        TProgram::application->insert(help);
        help->moveTo(85, 35);
        TProgram::deskTop->insert(box);
        box->select();
    });
    drv->idle();
    drv->key(kbCtrlF5).key(kbRight).key(kbRight).key(kbDown).key(kbEnter).idle();   // the keyboard drag
    drv->then([&] { boxMoved = box->origin; });
    drv->resize(80, 25).idle();
    drv->then([&] {
        helpAfter = help->getBounds();
        boxAfter = box->getBounds();
        TProgram::application->endModal(cmQuit);
    });
    drv->idle();
    app->run();
    EXPECT_EQ(boxMoved, TPoint({42, 15}));
    // Scaled by its grow mode to (57, 22)-(90, 33), then moved in.
    EXPECT_EQ(helpAfter, TRect(47, 14, 80, 25));
    // Moved 2 across, 1 down from (40, 14): kept where it fits, not centred (20, 6).
    EXPECT_EQ(boxAfter, TRect(40, 13, 80, 23));
    TObject::destroy(help);
    TObject::destroy(box);
}

// Through the notice and back the views are laid out as if the screen had
// gone straight from the size before the notice to the size after it.
TEST_F(ScreenSize, NoticeBetweenTwoSizesLeavesTheLayoutOfTheDirectStep)
{
    struct Case {
        const char *what;
        std::vector<TPoint> steps;   // from 120x40, the last one is kept
    } cases[] = {
        {"straight to 80x25", {{80, 25}}},
        {"through 70x20", {{70, 20}, {80, 25}}},
        {"through 80x25, 70x20 and 60x30", {{80, 25}, {70, 20}, {60, 30}, {80, 25}}},
    };
    std::vector<TRect> straight;
    for (const Case &c : cases) {
        app->setMinScreenSize({0, 0});
        drv->resize(120, 40);
        std::vector<TWindow *> windows = {
            new TDialog(TRect(0, 0, 40, 16), "centred"),
            new TDialog(TRect(70, 20, 110, 30), "placed"),
            new TWindow(TRect(60, 2, 116, 30), "window", wnNoNumber),
        };
        windows[0]->options |= ofCentered;
        std::vector<TRect> bounds;
        drv->then([&] {
            for (TWindow *w : windows)
                TProgram::deskTop->insert(w);
            app->setMinScreenSize({80, 25});
        });
        drv->idle();
        for (TPoint s : c.steps)
            drv->resize(s.x, s.y).idle();
        drv->then([&] {
            for (TWindow *w : windows)
                bounds.push_back(w->getBounds());
            TProgram::application->endModal(cmQuit);
        });
        drv->idle();
        app->run();
        if (straight.empty())
            straight = bounds;
        EXPECT_EQ(bounds, straight) << c.what;
        for (TWindow *w : windows)
            TObject::destroy(w);
    }
}

// A centred dialog with a line typed into it, at 80x25; then 60x20, keys, and
// 80x25 again.
TEST_F(ScreenSize, BelowTheMinimumANoticeAndAfterItTheScreenAsItWas)
{
    app->setMinScreenSize({80, 25});
    TDialog *d = new TDialog(TRect(0, 0, 50, 15), "d");
    d->options |= ofCentered;
    TInputLine *line = new TInputLine(TRect(3, 2, 30, 3), 20);
    d->insert(line);
    std::vector<int> before, after;
    std::string during, typedAfter;
    TCursorShape cursorDuring = csNormal, cursorAfter = csHidden;
    TPoint cursorBefore{}, cursorAfterAt{-1, -1};
    drv->type("abc").idle();
    drv->then([&] {
        before = cellsOf(*drv);
        cursorBefore = drv->cursorPos();
    });
    drv->resize(60, 20).idle();
    drv->then([&] {
        during = wordsOn(*drv);
        cursorDuring = drv->cursorShape();
    });
    drv->type("xyz").key(kbEnter).key(kbEsc).key(kbF10);   // none of them for the dialog
    drv->mouse(evMouseDown, {5, 5}, mbLeftButton).mouse(evMouseUp, {5, 5}, mbLeftButton);
    drv->resize(75, 30).idle();   // still too narrow
    drv->resize(80, 25).idle();
    drv->then([&] {
        after = cellsOf(*drv);
        cursorAfter = drv->cursorShape();
        cursorAfterAt = drv->cursorPos();
        typedAfter = line->data;
    });
    drv->key(kbEsc);
    EXPECT_EQ(TProgram::deskTop->execView(d), cmCancel);   // the Esc after it, not one before
    EXPECT_EQ(during, std::string(notice80x25) + "60x20)");
    EXPECT_EQ(cursorDuring, csHidden);
    EXPECT_EQ(typedAfter, "abc");
    EXPECT_EQ(after, before);
    EXPECT_EQ(cursorAfter, csNormal);
    EXPECT_EQ(cursorAfterAt, cursorBefore);
    TObject::destroy(d);
}

// A dialog opened while the notice shows is placed as on the screen that
// finally shows it.
TEST_F(ScreenSize, DialogOpenedBehindTheNoticeIsCentredForTheScreenThatShowsIt)
{
    drv->resize(60, 20);
    drv->then([] { TProgram::application->endModal(cmQuit); });
    drv->idle();
    app->run();
    app->setMinScreenSize({80, 25});
    TDialog *d = new TDialog(TRect(0, 0, 40, 13), "d");
    d->options |= ofCentered;
    TPoint shown{-1, -1};
    drv->idle();
    drv->resize(80, 25).idle();
    drv->then([&] { shown = d->origin; });
    drv->key(kbEsc);
    TProgram::deskTop->execView(d);
    EXPECT_EQ(shown, TPoint({20, 5}));
    TObject::destroy(d);
}

TEST_F(ScreenSize, NoticeFitsEverySmallScreen)
{
    app->setMinScreenSize({80, 25});
    struct Case {
        int w, h;
        const char *words;   // null: only that it is drawn at all
    } cases[] = {
        {79, 25, "79x25)"}, {80, 24, "80x24)"}, {30, 8, "30x8)"}, {12, 3, nullptr}, {1, 1, nullptr},
    };
    for (const Case &c : cases) {
        std::string shown;
        int longest = 0;
        drv->resize(c.w, c.h).idle();
        drv->then([&] {
            shown = wordsOn(*drv);
            for (int y = 0; y < c.h; ++y)
                longest = std::max(longest, int(drv->row(y).size()));
            TProgram::application->endModal(cmQuit);
        });
        drv->idle();
        app->run();
        EXPECT_LE(longest, c.w) << c.w << "x" << c.h;
        if (c.words)
            EXPECT_EQ(shown, std::string(notice80x25) + c.words) << c.w << "x" << c.h;
        else
            EXPECT_FALSE(shown.empty()) << c.w << "x" << c.h;
    }
}

// The program's quit key and Ctrl-C end it from behind the notice, a modal
// dialog open or not; the status says which.
TEST_F(ScreenSize, QuitKeysEndTheProgramWhileTheNoticeShows)
{
    struct Case {
        const char *what;
        ushort key;
        int status;
    } cases[] = {
        {"the status line's quit key", kbAltX, 0},
        {"Ctrl-C", kbCtrlC, 130},
    };
    for (const Case &c : cases) {
        EXPECT_EXIT(
            {
                app->setMinScreenSize({80, 25});
                drv->resize(60, 20).idle().key(kbEsc).key(c.key);
                TDialog *d = new TDialog(TRect(0, 0, 40, 10), "d");
                TProgram::deskTop->execView(d);
                std::exit(3);   // the dialog ended: the key did not quit
            },
            ::testing::ExitedWithCode(c.status), "")
            << c.what;
    }
}

} // namespace
