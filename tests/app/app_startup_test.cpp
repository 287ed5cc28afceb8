// The program's start-up and main loop, headless: the discarded key, the
// information box, the opened menu, F1 without a help file, right clicks, F10.
#define Uses_TProgram
#include <tvision/tv.h>

#include "test_places.h"
#include "app/help_path.h"
#include "app/ora_main.h"
#include "file_fixtures.h"
#include "headless_driver.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct StartUp : ::testing::Test {
    fs::path old = fs::current_path();
    TempFolder folder;
    fs::path dir = folder.path;
    THeadlessDriver *d = new THeadlessDriver(80, 25);

    void SetUp() override
    {
        fs::current_path(dir);   // no ORAHELP.HLP here
        setProgramFolder(dir);   // nor beside the program, as the build tree has one beside this test
        TScreen::setDriver(d);
    }
    void TearDown() override
    {
        TScreen::setDriver(nullptr);
        setProgramFolder("");
        fs::current_path(old);
    }
    bool shows(const std::string &text) const { return d->text().find(text) != std::string::npos; }
};

TEST_F(StartUp, InfoBoxFirstThenOpenMenuHelpErrorsAndQuit)
{
    bool infoAfterDiscard = false, menuOpen = false, menuAfterRightClick = false;
    int helpErrors = 0;

    d->key(kbEnter);   // waiting before the start: thrown away, so it closes nothing
    d->then([&] { infoAfterDiscard = shows("Tovább") && shows("Óra-programozó"); });
    d->key(kbEnter);   // the information box's default button
    d->then([&] { menuOpen = !shows("Tovább") && shows("Szerkesztés  F3"); });
    for (int i = 0; i < 2; ++i) {
        d->key(kbF1);
        d->then([&] {
            if (shows("Hiba !") && shows("A helpfile-t nem lehet megnyitni"))
                ++helpErrors;
        });
        d->key(kbEnter);
    }
    // A right click on the open menu's item chooses nothing.
    d->click({4, 2}, mbRightButton);
    d->idle();
    d->then([&] { menuAfterRightClick = shows("Szerkesztés  F3"); });
    d->key(kbEsc);
    d->key(kbF10);

    EXPECT_EQ(oraMain(), 0);
    EXPECT_TRUE(infoAfterDiscard);
    EXPECT_TRUE(menuOpen);
    EXPECT_EQ(helpErrors, 2);
    EXPECT_TRUE(menuAfterRightClick);
}

TEST_F(StartUp, DamagedHelpFileGivesTheErrorBoxNotAnEmptyWindow)
{
    std::FILE *f = std::fopen("ORAHELP.HLP", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is no help file at all, just some bytes", f);
    std::fclose(f);
    bool errorBox = false, helpWindow = true;
    d->key(kbEnter).key(kbEnter).key(kbF1);
    d->then([&] {
        errorBox = shows("A helpfile-t nem lehet megnyitni");
        helpWindow = shows("═ Help ═");
    });
    d->key(kbEnter).key(kbEsc).key(kbF10);
    EXPECT_EQ(oraMain(), 0);
    EXPECT_TRUE(errorBox);
    EXPECT_FALSE(helpWindow);
}

// ORAHELP.HLP is there but is no file that can be read.
struct UnreadableHelp {
    const char *what;
    void (*make)();
    bool rootReadsIt = false;
};

void PrintTo(const UnreadableHelp &c, std::ostream *os) { *os << c.what; }

void copyBuiltHelp()
{
    fs::copy_file(fs::path(testBuildDir()) / "ORAHELP.HLP", "ORAHELP.HLP");
}

struct HelpFileUnreadable : StartUp, ::testing::WithParamInterface<UnreadableHelp> {};

TEST_P(HelpFileUnreadable, F1GivesTheErrorBoxAndTheProgramGoesOn)
{
    GetParam().make();
    int errorBoxes = 0;
    d->key(kbEnter);   // discarded
    for (int i = 0; i < 2; ++i) {
        d->key(kbF1);
        d->then([&] { errorBoxes += shows("A helpfile-t nem lehet megnyitni") && !shows("═ Help ═"); });
        d->key(kbEnter);
    }
    d->key(kbEnter).key(kbEsc).key(kbF10);
    if (GetParam().rootReadsIt && geteuid() == 0) {
        // Root reads it anyway: run the program as an ordinary user.
        chmod(dir.c_str(), 0755);
        int status = filefix::runAsNobody([&] { return oraMain() == 0 && errorBoxes == 2; });
        if (status == filefix::cannotDropPrivileges)
            GTEST_SKIP() << "cannot run as an unprivileged user here";
        EXPECT_EQ(status, 0);
        return;
    }
    EXPECT_EQ(oraMain(), 0);
    EXPECT_EQ(errorBoxes, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HelpFileUnreadable,
    ::testing::Values(UnreadableHelp{"folder", [] { filefix::makeFolder("ORAHELP.HLP"); }},
                      UnreadableHelp{"device", [] { filefix::makeDeviceLink("ORAHELP.HLP"); }},
                      UnreadableHelp{"pipe", [] { filefix::makeFifo("ORAHELP.HLP"); }},
                      UnreadableHelp{"no read permission",
                                     [] {
                                         copyBuiltHelp();
                                         chmod("ORAHELP.HLP", 0);
                                     },
                                     true}),
    [](const ::testing::TestParamInfo<UnreadableHelp> &info) {
        std::string n = info.param.what;
        for (char &c : n)
            if (c == ' ')
                c = '_';
        return n;
    });

TEST_F(StartUp, HelpFileThatFailsWhileOpenShowsNoHelpAndTheProgramGoesOn)
{
    copyBuiltHelp();
    bool opened = false, noHelp = false, failing = false;
    d->key(kbEnter).key(kbF1);
    d->then([&] {
        opened = shows("A kapcsolóóra programozója");
        failing = filefix::FailReads("ORAHELP.HLP").armed();
    });
    d->key(kbEnter);   // follows the first reference: its topic cannot be read
    d->then([&] { noHelp = shows("No help available in this context."); });
    d->key(kbEsc).key(kbEnter).key(kbEsc).key(kbF10);
    EXPECT_EQ(oraMain(), 0);
    EXPECT_TRUE(opened);
    ASSERT_TRUE(failing);
    EXPECT_TRUE(noHelp);
}

TEST_F(StartUp, ScreenLayoutAtEightyColumns)
{
    std::string top, bottom;
    d->key(kbEnter).key(kbEnter).idle(2);
    d->then([&] {
        top = d->row(0);
        bottom = d->row(24);
    });
    d->key(kbEsc).key(kbF10);
    EXPECT_EQ(oraMain(), 0);
    EXPECT_EQ(top.rfind("  Szerkesztés  Mikrogép  Exit", 0), 0u) << top;
    // The clock ends in the last column: "... h:mm.ss".
    ASSERT_GE(top.size(), 8u);
    EXPECT_EQ(top[top.size() - 3], '.') << top;
    EXPECT_EQ(bottom.rfind("   F1 Help │   F3 Szerkesztés │   F6 Mikrogép │   F10 Kilépés │", 0), 0u)
        << bottom;
    EXPECT_EQ(d->ch(0, 5), 0xB2); // the desktop's dark shade
}

TEST_F(StartUp, TerminalResizedWhileTheInformationBoxIsOpen)
{
    std::string wideBottom, narrow;
    uchar lastCell = 0, dotCell = 0, at77 = 0;
    d->key(kbEnter);   // discarded
    d->resize(120, 40).idle(2);
    d->then([&] {
        lastCell = d->ch(119, 0);
        dotCell = d->ch(117, 0);
        at77 = d->ch(77, 0);   // where the clock ended at 80 columns
        wideBottom = d->row(39);
    });
    d->resize(50, 12).idle();
    d->then([&] { narrow = d->text(); });
    d->resize(80, 25);
    d->key(kbEnter).key(kbEsc).key(kbF10);
    EXPECT_EQ(oraMain(), 0);
    // The clock moved to the right end of the wider menu line.
    EXPECT_TRUE(lastCell >= '0' && lastCell <= '9');
    EXPECT_EQ(dotCell, '.');
    EXPECT_NE(at77, '.');
    EXPECT_NE(wideBottom.find("F10 Kilépés"), std::string::npos) << wideBottom;
    // Too small for the dialogs: the notice, broken at the 50 columns, alone on the screen.
    EXPECT_NE(narrow.find("Legalább 80x25 karakteres terminál kell (most:"), std::string::npos) << narrow;
    EXPECT_NE(narrow.find("50x12)"), std::string::npos) << narrow;
    EXPECT_EQ(narrow.find("Tovább"), std::string::npos) << narrow;
    EXPECT_EQ(narrow.find("F1 Help"), std::string::npos) << narrow;
}

TEST_F(StartUp, InformationBoxAndClockAreWholeAgainAfterTheTerminalShrankAndGrewBack)
{
    bool button = false;
    uchar dotCell = 0, lastCell = 0;
    d->key(kbEnter);   // discarded
    d->resize(30, 8).idle();
    d->resize(80, 25).idle(2);
    d->then([&] {
        button = shows("Tovább");
        dotCell = d->ch(77, 0);
        lastCell = d->ch(79, 0);
    });
    d->key(kbEnter).key(kbEsc).key(kbF10);
    EXPECT_EQ(oraMain(), 0);
    EXPECT_TRUE(button);
    // The clock's text ends at the right edge again: "... h:mm.ss".
    EXPECT_EQ(dotCell, '.');
    EXPECT_TRUE(lastCell >= '0' && lastCell <= '9');
}

// Right, then left too, over the open menu's item "Szerkesztés"; the
// parameter is the button released first.
struct TwoButtonClick : StartUp, ::testing::WithParamInterface<uchar> {};

TEST_P(TwoButtonClick, OnTheOpenMenusItemChoosesNothing)
{
    const uchar first = GetParam(), second = uchar((mbLeftButton | mbRightButton) & ~first);
    bool stillOpen = false;
    d->key(kbEnter).key(kbEnter);   // discarded; the information box
    d->mouse(evMouseDown, {4, 2}, mbRightButton);
    d->mouse(evMouseDown, {4, 2}, mbRightButton | mbLeftButton);
    d->mouse(evMouseUp, {4, 2}, first);
    d->mouse(evMouseUp, {4, 2}, second);
    d->idle();
    d->then([&] { stillOpen = shows("Szerkesztés  F3"); });
    d->key(kbEsc).key(kbF10);
    EXPECT_EQ(oraMain(), 0);
    EXPECT_TRUE(stillOpen);
}

INSTANTIATE_TEST_SUITE_P(ReleasedFirst, TwoButtonClick, ::testing::Values(mbRightButton, mbLeftButton));

TEST_F(StartUp, RightClickOnStatusLineItemDoesNothing)
{
    bool quitByRightClick = true;
    d->key(kbEnter).key(kbEnter).key(kbEsc);
    // Right press and release over "F10 Kilépés" would quit if it were a left click.
    d->click({52, 24}, mbRightButton);
    d->idle();
    d->then([&] { quitByRightClick = false; });
    d->click({52, 24});   // a left click does quit
    EXPECT_EQ(oraMain(), 0);
    EXPECT_FALSE(quitByRightClick);
}

} // namespace
