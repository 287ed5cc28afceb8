// The program on a screen that changes its size: dialogs kept inside when it
// shrinks and left where they are when it grows, and below the program's
// minimum size a notice in place of the views, which come back as they were.
#define Uses_TApplication
#define Uses_TDeskTop
#define Uses_TDialog
#define Uses_TInputLine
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

TEST_F(ScreenSize, ShrinkingKeepsDialogsInsideGrowingLeavesThemThere)
{
    struct Case {
        const char *what;
        TRect bounds;          // on the desktop (or on the program), at 100x30
        bool centred, onProgram;
        TPoint shrinkTo;
        TPoint origin;         // after the shrink, and still after growing back
    } cases[] = {
        // Centred at (20, 7) on the 100x28 desktop; at 70 columns centred again across.
        {"centred, out across", TRect(0, 0, 60, 13), true, false, {70, 25}, {5, 7}},
        {"centred, out both ways", TRect(0, 0, 60, 13), true, false, {64, 16}, {2, 0}},
        {"placed, out right and below", TRect(35, 12, 95, 25), false, false, {80, 25}, {20, 10}},
        {"a box on the program itself", TRect(35, 12, 95, 25), false, true, {80, 25}, {20, 12}},
        {"too wide to fit: stays across", TRect(5, 2, 95, 12), false, false, {80, 25}, {5, 2}},
        {"still inside", TRect(10, 3, 50, 13), false, false, {80, 25}, {10, 3}},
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
        TDialog *d = new TDialog(c.bounds, "d");
        if (c.centred)
            d->options |= ofCentered;
        TGroup *owner = c.onProgram ? static_cast<TGroup *>(TProgram::application) : TProgram::deskTop;
        owner->insert(d);
        TPoint afterShrink{-99, -99}, afterGrow{-99, -99};
        drv->resize(c.shrinkTo.x, c.shrinkTo.y).idle();
        drv->then([&] { afterShrink = d->origin; });
        drv->resize(100, 30).idle();
        drv->then([&] { afterGrow = d->origin; });
        runUntilQuit();
        EXPECT_EQ(afterShrink, c.origin) << c.what;
        EXPECT_EQ(afterGrow, c.origin) << c.what;
        EXPECT_EQ(d->size, c.bounds.b - c.bounds.a) << c.what;
        TObject::destroy(d);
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
