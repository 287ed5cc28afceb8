// Menu bar, menu boxes and the status line, driven through a real application
// loop with scripted terminal input.
#define Uses_TApplication
#define Uses_TMenuBar
#define Uses_TStatusLine
#define Uses_TWindow
#include <tvision/tv.h>

#include "headless_app.h"
#include "top_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const ushort cmEditor = 3013, cmKonf = 3023;
const ushort cmLow = 100; // below 256, so it can be disabled

// Which menus and status line the application gets.
enum class Layout { program, noStatusKeys, lowCommand, nested };
Layout layout = Layout::program;

TMenuItem &programMenu()
{
    return *new TSubMenu("~S~zerkeszt\x82s", kbAltF) +
           *new TMenuItem("Szerkeszt\x82s", cmEditor, kbF3, hcNoContext, "F3") +
           *new TSubMenu("~M~ikrog\x82p", kbAltW) +
           *new TMenuItem("Mikr\xA2g\x82p", cmKonf, kbF6, 2, "F6") +
           *new TSubMenu("~E~xit", kbAltW) +
           *new TMenuItem("Kil\x82p\x82s", cmQuit, kbF10, hcNoContext, "F10");
}

TMenuBar *makeMenuBar(TRect r)
{
    r.b.y = r.a.y + 1;
    switch (layout) {
    case Layout::lowCommand:
        return new TMenuBar(r, *new TSubMenu("~F~ile", kbNoKey) +
                                   *new TMenuItem("~O~ne", cmLow, kbF4, hcNoContext, "F4") +
                                   *new TMenuItem("~T~wo", cmEditor, kbF5));
    case Layout::nested: {
        TSubMenu &recent = *new TSubMenu("~R~ecent", kbNoKey) + *new TMenuItem("~A~lpha", cmEditor, kbNoKey) +
                           *new TMenuItem("~B~eta", cmKonf, kbNoKey);
        return new TMenuBar(r, *new TSubMenu("~F~ile", kbNoKey) + *new TMenuItem("~O~pen", cmLow, kbNoKey) +
                                   newLine() + static_cast<TMenuItem &>(recent)); // nested, not a title
    }
    default:
        return new TMenuBar(r, static_cast<TSubMenu &>(programMenu()));
    }
}

// Shows the help context in its hint, so a test can see what update() followed.
class ProbeStatusLine : public TStatusLine {
public:
    using TStatusLine::TStatusLine;
    const char *hint(ushort ctx) override { return ctx == 2 ? "ctx2" : ""; }
};

TStatusLine *makeStatusLine(TRect r)
{
    r.a.y = r.b.y - 1;
    if (layout == Layout::noStatusKeys)
        return new ProbeStatusLine(r, *new TStatusDef(0, 0xFFFF) + *new TStatusItem("~F1~ Help", kbF1, cmHelp) +
                                          *new TStatusItem(nullptr, kbF10, cmQuit));
    return new ProbeStatusLine(r, *new TStatusDef(0, 0xFFFF) +
                                      *new TStatusItem("  ~F1~ Help \xB3 ", kbF1, cmHelp) +
                                      *new TStatusItem("~F3~ Szerkeszt\x82s \xB3 ", kbF3, cmEditor) +
                                      *new TStatusItem("~F6~ Mikrog\x82p \xB3 ", kbF6, cmKonf) +
                                      *new TStatusItem("~F10~ Kil\x82p\x82s \xB3 ", kbF10, cmQuit));
}

// Like the program: drops non-left clicks whole, serves cmHelp in getEvent,
// and records every command its handleEvent is given.
class App : public TApplication {
public:
    App() : TProgInit(&makeStatusLine, &makeMenuBar, &TApplication::initDeskTop) {}

    void getEvent(TEvent &e) override
    {
        TApplication::getEvent(e);
        if (e.what == evMouseDown && e.mouse.buttons != mbLeftButton) {
            dropping = true;
            e.what = evNothing;
        } else if (dropping && (e.what & (evMouseMove | evMouseAuto | evMouseUp))) {
            if (e.what == evMouseUp)
                dropping = false;
            e.what = evNothing;
        }
        if (e.what == evCommand && e.message.command == cmHelp) {
            helpCtxs.push_back(getHelpCtx());
            clearEvent(e);
        }
    }
    void handleEvent(TEvent &e) override
    {
        if (e.what == evCommand)
            commands.push_back(e.message.command);
        TApplication::handleEvent(e);
        if (e.what == evCommand && (e.message.command == cmEditor || e.message.command == cmKonf ||
                                    e.message.command == cmLow))
            clearEvent(e);
    }
    void postKey(ushort code)
    {
        TEvent e = THeadlessDriver::keyEvent(code);
        putEvent(e);
    }

    bool dropping = false;
    std::vector<ushort> commands;
    std::vector<ushort> helpCtxs;
};

struct Menus : ::testing::Test {
    THeadlessDriver *drv = nullptr;
    App *app = nullptr;
    int overrun = 0;

    void SetUp() override { newDriver(80, 25); }
    void TearDown() override
    {
        TObject::destroy(app);
        EXPECT_EQ(overrun, 0);
        TScreen::setDriver(nullptr);
        layout = Layout::program;
    }
    // Out of script, the driver asks to quit (F10), so a wrong menu state fails
    // the test instead of hanging it.
    void newDriver(int w, int h)
    {
        drv = new THeadlessDriver(w, h);
        endLoopsWhenExhausted(*drv, overrun, kbF10);
        TScreen::setDriver(drv);
    }
    App &start(Layout l = Layout::program)
    {
        layout = l;
        app = new App;
        return *app;
    }
    void mouse(ushort what, int x, int y, uchar buttons) { drv->mouse(what, TPoint{x, y}, buttons); }
    // Quits through the status line's F10, also from inside an open menu.
    void run()
    {
        drv->key(kbF10);
        app->run();
    }

    // Screen bytes as flushed (code page 852).
    std::string row(int y) const { return drv->bytes(y); }
    TScreenCell cell(int x, int y) const { return TScreenCell{drv->ch(x, y), drv->attr(x, y)}; }
    // Column of the top-left corner of a box hanging from the bar, or -1.
    int boxCorner() const
    {
        std::size_t p = row(1).find('\xDA');
        return p == std::string::npos ? -1 : int(p);
    }

    // A fresh application on the input `script` adds, then F10: checks the box
    // corner and the commands seen before the quit, and that it quit cleanly.
    void expectOutcome(const std::function<void()> &script, int corner, const std::vector<ushort> &commands)
    {
        newDriver(80, 25);
        start();
        script();
        int seenCorner = -2;
        std::vector<ushort> seen;
        drv->then([&] {
            seenCorner = boxCorner();
            seen = app->commands;
        });
        run();
        EXPECT_EQ(seenCorner, corner);
        EXPECT_EQ(seen, commands);
        EXPECT_EQ(app->commands.empty() ? 0 : app->commands.back(), cmQuit);
        EXPECT_EQ(TheTopView, nullptr);
        TObject::destroy(app);
        app = nullptr;
    }
};

// Keys from the program's first event on: Alt+S is posted before run().
struct KeyCase {
    const char *name;
    std::vector<ushort> keys;   // scripted after the posted Alt+S
    int corner;                 // box corner column seen afterwards, -1 none
    std::vector<ushort> commands; // commands that reached the program before F10
};

TEST_F(Menus, KeysInBarAndBox)
{
    const std::vector<KeyCase> cases = {
        {"posted Alt+S opens the first submenu", {}, 1, {}},
        {"Right opens the next box", {kbRight}, 14, {}},
        {"Right twice", {kbRight, kbRight}, 24, {}},
        {"Right wraps to the first title", {kbRight, kbRight, kbRight}, 1, {}},
        {"Left wraps to the last title", {kbLeft}, 24, {}},
        {"Down in a one-item box stays", {kbDown, kbUp, kbHome, kbEnd}, 1, {}},
        {"Esc closes box and bar", {kbEsc}, -1, {}},
        {"Alt of another title moves there", {kbAltE}, 24, {}},
        {"Alt of the open title is ignored", {kbAltS}, 1, {}},
        {"Enter chooses the item", {kbEnter}, -1, {cmEditor}},
        {"Right then Enter", {kbRight, kbEnter}, -1, {cmKonf}},
        {"F6 from an open menu", {kbF6}, -1, {cmKonf}},
        {"keys given to submenus bind nothing", {kbEsc, kbAltF, kbAltW}, -1, {}},
        {"... also in the open menu", {kbAltF, kbAltW}, 1, {}},
        {"F3 with the menu closed", {kbEsc, kbF3}, -1, {cmEditor}},
        {"Alt+M with the menu closed", {kbEsc, kbAltM}, 14, {}},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        expectOutcome(
            [&] {
                app->postKey(kbAltS);
                for (ushort k : c.keys)
                    drv->key(k);
            },
            c.corner, c.commands);
    }
}

TEST_F(Menus, BarKeysWithoutAutoOpen)
{
    // cmMenu runs the bar with nothing pulled down; a typed letter or Down opens.
    start();
    postCommand(*drv, cmMenu);
    int c1 = -2, c2 = -2, c3 = -2;
    std::string bar;
    drv->then([&] {
        c1 = boxCorner();
        bar = row(0);
        EXPECT_EQ(cell(1, 0).attr, 0x20); // the default title highlighted
    });
    drv->key(kbRight);
    drv->key(kbDown);
    drv->then([&] { c2 = boxCorner(); });
    postCommand(*drv, cmMenu); // in a box: closes it, the bar stays without auto-open
    drv->key(kbRight);
    drv->then([&] { c3 = boxCorner(); });
    drv->key('s');
    int c4 = -2;
    drv->then([&] { c4 = boxCorner(); });
    run();
    EXPECT_EQ(c1, -1);
    EXPECT_EQ(c2, 14);
    EXPECT_EQ(c3, -1);
    EXPECT_EQ(c4, 1);
    // Only the first cmMenu reached the program (and ran the bar); the second
    // was read by the open menu.
    EXPECT_EQ(app->commands, (std::vector<ushort>{cmMenu, cmQuit}));
}

TEST_F(Menus, ShortcutOfTheMenuItselfWorksOpenAndClosed)
{
    // The status line does not know F6 here: the menu's own shortcut search answers.
    start(Layout::noStatusKeys);
    drv->key(kbF6);
    drv->key(kbAltE);
    drv->key(kbF3);
    drv->key(kbAltE);
    drv->key(kbEnter);
    app->run();
    EXPECT_EQ(app->commands, (std::vector<ushort>{cmKonf, cmEditor, cmQuit}));
}

TEST_F(Menus, BarAndBoxDrawing)
{
    start().postKey(kbAltS);
    drv->then([&] {
        // Bar: the open title highlighted, hot letters in the shortcut colours.
        EXPECT_EQ(row(0).substr(0, 31), " " " Szerkeszt\x82s " " Mikrog\x82p " " Exit " " ");
        EXPECT_EQ(cell(0, 0).attr, 0x70);
        EXPECT_EQ(cell(1, 0).attr, 0x20);
        EXPECT_EQ(cell(2, 0).attr, 0x24);
        EXPECT_EQ(cell(3, 0).attr, 0x20);
        EXPECT_EQ(cell(13, 0).attr, 0x20);
        EXPECT_EQ(cell(14, 0).attr, 0x70);
        EXPECT_EQ(cell(15, 0).attr, 0x74);
        EXPECT_EQ(cell(16, 0).attr, 0x70);
        EXPECT_EQ(cell(79, 0).attr, 0x70);
        // Box: width 21 (name 11 + 6, hint 2 + 2), framed, item highlighted.
        EXPECT_EQ(row(1).substr(0, 21), " \xDA" + std::string(17, '\xC4') + "\xBF ");
        EXPECT_EQ(row(2).substr(0, 21), " \xB3 Szerkeszt\x82s  F3 \xB3 ");
        EXPECT_EQ(row(3).substr(0, 21), " \xC0" + std::string(17, '\xC4') + "\xD9 ");
        for (int x = 0; x < 21; ++x) {
            bool inside = x >= 2 && x <= 18;
            EXPECT_EQ(cell(x, 1).attr, 0x70) << x;
            EXPECT_EQ(cell(x, 2).attr, inside ? 0x20 : 0x70) << x;
        }
        // Shadow: two columns right of rows 2-3, the row below from column 2.
        EXPECT_EQ(cell(21, 1).attr, 0x71);
        EXPECT_EQ(cell(21, 2).attr, 0x08);
        EXPECT_EQ(cell(22, 3).attr, 0x08);
        EXPECT_EQ(cell(23, 2).attr, 0x71);
        EXPECT_EQ(cell(1, 4).attr, 0x71);
        EXPECT_EQ(cell(2, 4).attr, 0x08);
        EXPECT_EQ(cell(22, 4).attr, 0x08);
        EXPECT_EQ(cell(21, 4).ch, 0xB0); // characters stay
    });
    drv->key(kbLeft);
    drv->then([&] {
        // The Exit box: hint "F10" ends at its column w-4.
        EXPECT_EQ(boxCorner(), 24);
        EXPECT_EQ(row(2).substr(23, 18), " \xB3 Kil\x82p\x82s  F10 \xB3 ");
        EXPECT_EQ(cell(30, 0).attr, 0x70);
        EXPECT_EQ(cell(0, 2).ch, 0xB0); // the first box is gone, desktop back
        EXPECT_EQ(cell(21, 2).attr, 0x71);
    });
    drv->key(kbEsc);
    drv->then([&] {
        EXPECT_EQ(boxCorner(), -1);
        EXPECT_EQ(cell(1, 0).attr, 0x70);
        EXPECT_EQ(cell(2, 0).attr, 0x74);
        // Status line: items in normal and shortcut colours.
        EXPECT_EQ(row(24).substr(0, 65), "   F1 Help \xB3   F3 Szerkeszt\x82s \xB3   F6 Mikrog\x82p \xB3   F10 Kil\x82p\x82s \xB3  ");
        EXPECT_EQ(cell(0, 24).attr, 0x70);
        EXPECT_EQ(cell(3, 24).attr, 0x74);
        EXPECT_EQ(cell(4, 24).attr, 0x74);
        EXPECT_EQ(cell(5, 24).attr, 0x70);
        EXPECT_EQ(cell(79, 24).attr, 0x70);
    });
    run();
}

TEST_F(Menus, MouseOnBarAndBox)
{
    struct Step {
        ushort what;
        int x, y;
        uchar buttons;
    };
    struct MouseCase {
        const char *name;
        std::vector<Step> steps;
        int corner;
        std::vector<ushort> commands;
    };
    const ushort D = evMouseDown, U = evMouseUp, M = evMouseMove;
    const uchar L = mbLeftButton, R = mbRightButton;
    const std::vector<MouseCase> cases = {
        {"click on a title opens it", {{D, 16, 0, L}, {U, 16, 0, L}}, 14, {}},
        {"click on the item chooses it", {{D, 16, 0, L}, {U, 16, 0, L}, {D, 17, 2, L}, {U, 17, 2, L}}, -1, {cmKonf}},
        {"press, drag down, release on the item", {{D, 16, 0, L}, {M, 17, 2, L}, {U, 17, 2, L}}, -1, {cmKonf}},
        {"drag across titles opens each", {{D, 3, 0, L}, {M, 16, 0, L}, {M, 26, 0, L}, {U, 26, 0, L}}, 24, {}},
        {"drag through the box and release outside closes", {{D, 16, 0, L}, {M, 17, 2, L}, {M, 50, 12, L},
                                                              {U, 50, 12, L}}, -1, {}},
        {"release outside without entering the box keeps it", {{D, 16, 0, L}, {M, 50, 12, L}, {U, 50, 12, L}},
         14, {}},
        {"click outside closes", {{D, 16, 0, L}, {U, 16, 0, L}, {D, 50, 12, L}, {U, 50, 12, L}}, -1, {}},
        {"click on the open box's title closes", {{D, 16, 0, L}, {U, 16, 0, L}, {D, 16, 0, L}, {U, 16, 0, L}},
         -1, {}},
        {"click on another title switches", {{D, 16, 0, L}, {U, 16, 0, L}, {D, 3, 0, L}, {U, 3, 0, L}}, 1, {}},
        {"moves without a button track nothing", {{D, 16, 0, L}, {U, 16, 0, L}, {M, 3, 0, 0}, {M, 50, 9, 0}}, 14, {}},
        {"release on the frame keeps the box", {{D, 16, 0, L}, {U, 16, 0, L}, {D, 14, 2, L}, {U, 14, 2, L}},
         14, {}},
        {"right click on an item has no effect", {{D, 16, 0, L}, {U, 16, 0, L}, {D, 17, 2, R}, {M, 18, 2, R},
                                                  {U, 17, 2, R}}, 14, {}},
        {"right click on a title does not open it", {{D, 16, 0, R}, {U, 16, 0, R}}, -1, {}},
        {"click on the status line", {{D, 40, 24, L}, {U, 40, 24, L}}, -1, {cmKonf}},
        {"drag off the status item", {{D, 40, 24, L}, {M, 70, 24, L}, {U, 70, 24, L}}, -1, {}},
        {"right click on the status line", {{D, 40, 24, R}, {U, 40, 24, R}}, -1, {}},
        {"status line click with a box open", {{D, 16, 0, L}, {U, 16, 0, L}, {D, 20, 24, L}, {U, 20, 24, L}},
         -1, {cmEditor}},
    };
    for (const MouseCase &c : cases) {
        SCOPED_TRACE(c.name);
        expectOutcome(
            [&] {
                for (const Step &s : c.steps)
                    mouse(s.what, s.x, s.y, s.buttons);
            },
            c.corner, c.commands);
    }
}

TEST_F(Menus, ClickOutsideTheMenusReachesTheViewUnderIt)
{
    start().postKey(kbAltS);
    TWindow *back = new TWindow(TRect(30, 5, 60, 15), "back", wnNoNumber);
    TWindow *front = new TWindow(TRect(40, 8, 70, 18), "front", wnNoNumber);
    TProgram::deskTop->insert(back);
    TProgram::deskTop->insert(front);
    drv->click({32, 7}); // inside the back window only
    TView *selected = nullptr;
    int corner = -2;
    drv->then([&] {
        selected = TProgram::deskTop->current;
        corner = boxCorner();
    });
    run();
    EXPECT_EQ(corner, -1);
    EXPECT_EQ(selected, back);
}

TEST_F(Menus, HelpContextFollowsTheHighlightedItem)
{
    start().postKey(kbAltM);
    std::string hintShown;
    ushort ctxOpen = 0xFFFF;
    drv->idle(); // the status line follows the top view when idle
    drv->then([&] {
        ctxOpen = TProgram::application->getHelpCtx();
        hintShown = row(24).substr(65, 6);
    });
    drv->key(kbF1);   // the status line turns it into cmHelp, which the program serves
    drv->key(kbLeft); // "Szerkesztés": no context
    drv->key(kbF1);
    drv->key(kbEsc);
    std::string hintClosed;
    drv->idle();
    drv->then([&] { hintClosed = row(24).substr(65, 6); });
    drv->key(kbF1);
    run();
    EXPECT_EQ(ctxOpen, 2);
    EXPECT_EQ(hintShown, "\xB3 ctx2");
    EXPECT_EQ(app->helpCtxs, (std::vector<ushort>{2, 0, 0}));
    EXPECT_EQ(hintClosed, "      ");
    // cmHelp was served inside the loop: it never closed the menu nor reached the program.
    EXPECT_EQ(app->commands, (std::vector<ushort>{cmQuit}));
}

TEST_F(Menus, DisabledCommandsAndResync)
{
    TView::disableCommand(cmLow);
    start(Layout::lowCommand).postKey(kbAltF);
    drv->then([&] {
        // "One" created disabled: greyed, also while highlighted.
        EXPECT_EQ(cell(3, 2).ch, 'O');
        EXPECT_EQ(cell(3, 2).attr, 0x28);
        EXPECT_EQ(cell(3, 3).attr, 0x74);
    });
    drv->key(kbEnter); // disabled: nothing
    drv->key(kbF4);    // its shortcut: nothing either
    drv->key('o');
    drv->then([] { TView::enableCommand(cmLow); });
    drv->idle(); // broadcasts the change
    drv->then([&] { EXPECT_EQ(cell(3, 2).attr, 0x24); });
    drv->key(kbEsc); // closing restores the command set of before the menu
    drv->idle();
    drv->key(kbF4);
    drv->then([] { TView::enableCommand(cmLow); });
    drv->idle();
    drv->key(kbF4); // re-synced while closed: the bar finds the shortcut now
    drv->key(kbAltF);
    drv->key(kbEnter);
    run();
    EXPECT_EQ(app->commands, (std::vector<ushort>{cmLow, cmLow, cmQuit}));
}

TEST_F(Menus, NestedBoxGeometryAndKeys)
{
    start(Layout::nested).postKey(kbAltF);
    drv->key(kbDown); // over the separator to "Recent"
    drv->key(kbEnter);
    drv->then([&] {
        // Parent box at column 0, rows 1-5; "Recent" on row 4: the nested box at
        // column 2, one row below it, with a submenu mark in the parent.
        EXPECT_EQ(cell(1, 1).ch, 0xDA);
        EXPECT_EQ(cell(2, 3).ch, 0xC4);
        EXPECT_EQ(cell(1, 3).ch, 0xC3);
        EXPECT_EQ(cell(11, 4).ch, 0x10);
        EXPECT_EQ(cell(3, 5).ch, 0xDA);
        EXPECT_EQ(row(6).substr(2, 12), " \xB3 Alpha \xB3 \xB0"); // width 11: name + 6
        EXPECT_EQ(TProgram::application->current, TheTopView);
    });
    drv->key(kbEsc); // only the nested box closes
    drv->then([&] {
        EXPECT_EQ(cell(1, 5).ch, 0xC0); // the parent's bottom frame again
        EXPECT_EQ(cell(3, 5).ch, 0xC4);
        EXPECT_EQ(cell(1, 1).ch, 0xDA);
    });
    drv->key(kbEnter);
    drv->key('b');
    run();
    EXPECT_EQ(app->commands, (std::vector<ushort>{cmKonf, cmQuit}));
}

TEST_F(Menus, BoxIsPushedInsideTheScreen)
{
    newDriver(24, 25);
    start(Layout::program).postKey(kbAltE);
    drv->then([&] {
        // The Exit title starts beyond the screen's right edge, so it is not drawn,
        // and its box (width 18) is pushed left against the edge.
        EXPECT_EQ(boxCorner(), 24 - 18 + 1);
    });
    run();
}

TEST_F(Menus, StatusLineKeysBecomeCommandsInPlace)
{
    TView::disableCommand(cmLow);
    // A modal owner supplies the help context update() follows.
    TGroup *top = new TGroup(TRect(0, 0, 80, 1));
    top->state |= sfModal;
    TStatusLine *sl = new TStatusLine(TRect(0, 0, 80, 1),
                                      *new TStatusDef(0, 9) + *new TStatusItem("~A~", 'a', cmLow) +
                                          *new TStatusItem(nullptr, 'a', cmOK) + *new TStatusItem(nullptr, kbF2, cmYes) +
                                          *new TStatusDef(10, 20) + *new TStatusItem("~B~", kbF2, cmNo));
    top->insert(sl);
    struct Case {
        ushort ctx;
        ushort key;
        ushort what;
        ushort command;
    };
    const Case cases[] = {
        {0, 'a', evCommand, cmOK},  // the disabled first match is skipped, a hidden one follows
        {0, kbF2, evCommand, cmYes},
        {0, 'x', evKeyDown, 0},
        {15, kbF2, evCommand, cmNo}, // the first definition holding the context
        {15, 'a', evKeyDown, 0},
        {30, kbF2, evKeyDown, 0},    // no definition: no keys
    };
    for (const Case &c : cases) {
        top->helpCtx = c.ctx;
        sl->update();
        TEvent e = THeadlessDriver::keyEvent(c.key);
        sl->handleEvent(e);
        EXPECT_EQ(e.what, c.what) << c.ctx << " " << c.key;
        if (c.what == evCommand) {
            EXPECT_EQ(e.message.command, c.command);
            EXPECT_EQ(e.message.infoPtr, nullptr);
        }
    }
    TView::enableCommand(cmLow);
    TObject::destroy(top);
}

TEST_F(Menus, BarAndStatusLineFollowTheScreenSize)
{
    start();
    drv->resize(100, 30);
    drv->then([&] {
        EXPECT_EQ(TProgram::menuBar->getBounds(), TRect(0, 0, 100, 1));
        EXPECT_EQ(TProgram::statusLine->getBounds(), TRect(0, 29, 100, 30));
        EXPECT_EQ(cell(3, 29).ch, 'F');
    });
    run();
}

} // namespace
