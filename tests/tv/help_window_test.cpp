// The help window end to end: a UTF-8 source compiled by the real compiler
// into code page 852, read through THelpFile, shown modally on the headless
// terminal and driven by keys and the mouse.
#define Uses_TApplication
#include <tvision/tv.h>
#include <tvision/help.h>

#include "headless_app.h"
#include "help_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace helpfix;

namespace {

// The program's layout: the help window's entries appended as 64-71.
class HelpApp : public TApplication {
public:
    HelpApp() : TProgInit(&TApplication::initStatusLine, &TApplication::initMenuBar, &TApplication::initDeskTop) {}
    TPalette &getPalette() const override
    {
        static TPalette color(cpAppColor "\x37\x3F\x3A\x13\x13\x30\x3E\x1E", 71);
        return color;
    }
};

const uchar textAttr = 0x30, keywordAttr = 0x3E, selectedAttr = 0x1E, frameAttr = 0x3F;

// On 80 x 25 the window covers columns 15-64 and rows 3-20; the viewer
// starts at (17, 4) and is 46 x 16.
const int vx = 17, vy = 4, vw = 46;

const char *source =
    ".topic Start=0\n"
    " Start\n"
    "\n"
    "Go to {the second page:Second} or to {Third}. This paragraph is long enough\n"
    "to be wrapped at the width of the help window, so it takes three lines here.\n"
    ".topic Second=2\n"
    "Second page.\n"
    " 2\n 3\n 4\n 5\n 6\n 7\n 8\n 9\n 10\n 11\n 12\n 13\n 14\n 15\n 16\n 17\n 18\n 19\n 20\n"
    "Back to {Start}.\n"
    ".topic Third\n"
    "Harmadik oldal: ő és Ű, vissza: {Start}.\n";

class HelpWindowTest : public HeadlessApp {
protected:
    void SetUp() override
    {
        HeadlessApp::SetUp();
        writeFile(dir / "src.txt", source);
        Result r = runTvhc(dir, "--cp852 --strict src.txt help.hlp");
        ASSERT_EQ(r.status, 0) << r.err;
    }
    TApplication *createApp() override { return new HelpApp; }
    // Runs a help window for the context on the script, as the program does.
    ushort run(int context, const char *file = "help.hlp")
    {
        bool failed;
        window = new THelpWindow(openHelp(dir / file, failed), ushort(context));
        ushort result = app->execView(window);
        TObject::destroy(window);
        return result;
    }

    // Screen cells x .. x+n-1 of row y, as UTF-8.
    std::string cells(int x, int y, int n) const { return drv->row(y, x, n); }
    // Viewer row r, padded as the viewer paints it.
    std::string row(int r) const { return cells(vx, vy + r, vw); }
    static std::string padded(const std::string &utf8, int columns)
    {
        return utf8 + std::string(std::size_t(vw - columns), ' ');
    }
    static std::string padded(const std::string &ascii) { return padded(ascii, int(ascii.size())); }
    std::string attrs(int x, int y, int n) const
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += char(drv->attr(x + i, y));
        return s;
    }

    TempFolder dir;
    THelpWindow *window = nullptr;
};

const std::string nbsp = "\xC2\xA0";   // how a keyword's space (0xFF) shows

} // namespace

TEST_F(HelpWindowTest, ShowsTheTopicWrappedAndFollowsReferences)
{
    const std::string sel(15, char(selectedAttr)), key(15, char(keywordAttr));
    drv->then([&] {
        // The frame: centred, active, titled.
        EXPECT_EQ(drv->ch(15, 3), 0xC9);
        EXPECT_EQ(drv->ch(64, 20), 0xBC);
        EXPECT_NE(cells(15, 3, 50).find(" Help "), std::string::npos);
        EXPECT_EQ(drv->attr(30, 3), frameAttr);
        EXPECT_EQ(row(0), padded(" Start"));
        EXPECT_EQ(row(1), padded(""));
        EXPECT_EQ(row(2), padded("Go to the" + nbsp + "second" + nbsp + "page or to Third. This", 39));
        EXPECT_EQ(row(3), padded("paragraph is long enough to be wrapped at the"));
        EXPECT_EQ(row(4), padded("width of the help window, so it takes three"));
        EXPECT_EQ(row(5), padded("lines here."));
        EXPECT_EQ(row(6), padded(""));
        EXPECT_EQ(drv->attr(vx, vy), textAttr);
        // The first keyword is selected from the start.
        EXPECT_EQ(attrs(vx + 6, vy + 2, 15), sel);
        EXPECT_EQ(attrs(vx + 28, vy + 2, 5), std::string(5, char(keywordAttr)));
        EXPECT_EQ(drv->attr(vx + 5, vy + 2), textAttr);
        EXPECT_EQ(drv->attr(vx + 21, vy + 2), textAttr);
    });
    drv->key(kbTab);
    drv->then([&] {
        EXPECT_EQ(attrs(vx + 6, vy + 2, 15), key);
        EXPECT_EQ(attrs(vx + 28, vy + 2, 5), std::string(5, char(selectedAttr)));
    });
    drv->key(kbTab);   // wraps to the first
    drv->then([&] { EXPECT_EQ(attrs(vx + 6, vy + 2, 15), sel); });
    drv->key(kbShiftTab);   // wraps to the last
    drv->key(kbEnter);
    drv->then([&] {
        EXPECT_EQ(row(0), padded("Harmadik oldal: ő és Ű, vissza: Start.", 38));
        EXPECT_EQ(row(1), padded(""));
        EXPECT_EQ(attrs(vx + 32, vy, 5), std::string(5, char(selectedAttr)));
        EXPECT_NE(cells(15, 3, 50).find(" Help "), std::string::npos);   // the title stays
    });
    drv->click({vx + 34, vy});   // on "Start"
    drv->then([&] { EXPECT_EQ(row(0), padded(" Start")); });
    drv->key(kbEnter);   // the first keyword: the second page
    drv->then([&] {
        EXPECT_EQ(row(0), padded("Second page."));
        EXPECT_EQ(row(15), padded(" 16"));
    });
    drv->key(kbDown);   // the vertical bar scrolls
    drv->then([&] { EXPECT_EQ(row(0), padded(" 2")); });
    drv->key(kbCtrlPgUp);
    drv->key(kbTab);   // the only keyword, below the view: scrolled into sight
    drv->then([&] {
        EXPECT_EQ(row(15), padded("Back to Start."));
        EXPECT_EQ(attrs(vx + 8, vy + 15, 5), std::string(5, char(selectedAttr)));
    });
    drv->click({vx + 2, vy + 15});   // not on a keyword: nothing happens
    drv->then([&] { EXPECT_EQ(row(15), padded("Back to Start.")); });
    drv->key(kbEsc);
    EXPECT_EQ(run(0), cmClose);
}

TEST_F(HelpWindowTest, UnknownContextAndUnreadableFileShowNoHelp)
{
    for (const char *file : {"help.hlp", "missing.hlp", "src.txt"}) {
        drv->then([&] {
            EXPECT_EQ(row(0), padded(""));
            EXPECT_EQ(row(1), padded(noHelpLine));
        });
        // No keywords: Tab, Shift-Tab and Enter change nothing.
        drv->key(kbShiftTab);
        drv->key(kbEnter);
        drv->key(kbTab);
        drv->then([&] { EXPECT_EQ(row(1), padded(noHelpLine)); });
        drv->key(kbEsc);
        EXPECT_EQ(run(7, file), cmClose) << file;
    }
}

TEST_F(HelpWindowTest, RewrapsWhenZoomed)
{
    drv->then([&] { window->zoom(); });   // to the whole 80 x 25 screen
    drv->idle();   // a round for the screen to reach the terminal
    drv->then([&] {
        EXPECT_EQ(cells(2, 3, 70),
                  "Go to the" + nbsp + "second" + nbsp + "page or to Third. This paragraph is long enough to be");
        EXPECT_EQ(cells(2, 4, 70), "wrapped at the width of the help window, so it takes three lines here.");
        EXPECT_EQ(drv->attr(2 + 6, 3), selectedAttr);
    });
    drv->key(kbEsc);
    EXPECT_EQ(run(0), cmClose);
}

TEST_F(HelpWindowTest, EscClosesAWindowThatIsNotModal)
{
    bool failed;
    auto *w = new THelpWindow(openHelp(dir / "help.hlp", failed), 0);
    TProgram::deskTop->insert(w);
    auto present = [&] {
        return TProgram::deskTop->firstThat([](TView *v, void *p) -> Boolean { return v == p; }, w) != nullptr;
    };
    EXPECT_TRUE(present());
    drv->key(kbEsc);
    drv->then([&] { EXPECT_FALSE(present()); });
    postCommand(*drv, cmQuit);
    app->run();
}

// A redraw looks at every keyword once, not once for every line shown: a
// topic of 100000 keywords redraws in milliseconds.
TEST_F(HelpWindowTest, RedrawOfATopicWithManyKeywordsTakesLinearTime)
{
    auto *viewer = new THelpViewer(TRect(0, 0, 46, 16), nullptr, nullptr, nullptr, 0);
    delete viewer->topic;
    viewer->topic = manyKeywords(100000);
    TProgram::deskTop->insert(viewer);
    viewer->delta.y = 100000 - 16;   // the last page: the keywords furthest in
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        viewer->drawView();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    TScreen::flushScreen();
    // The last line shows its keyword, in the keyword colour (outside the
    // help window: another attribute than the text's).
    EXPECT_EQ(drv->row(1 + 15, 0, 6), "k99999");
    EXPECT_EQ(drv->attr(0, 16), drv->attr(5, 16));
    EXPECT_NE(drv->attr(0, 16), drv->attr(6, 16));
    TObject::destroy(viewer);
}
