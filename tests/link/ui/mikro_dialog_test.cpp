// The controller dialog in the program, by keyboard on the headless screen:
// its layout and focus, the arrow keys, what its commands leave behind, when
// it holds the line; the box that names an unusable line; the progress window.
#define Uses_TButton
#define Uses_TDeskTop
#define Uses_TProgram
#include <tvision/tv.h>

#include "commands/formcmds.h"
#include "data/master_table.h"
#include "headless_app.h"
#include "link/serial_port.h"
#include "link/ui/info_view.h"
#include "link/ui/mikro_dialog.h"
#include "codepage/cp852_literal.h"
#include "program_fixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace {

struct ControllerDialog : ProgramTest {
    // The caption of the focused button of the open controller dialog.
    std::string focused()
    {
        auto *dlg = dynamic_cast<mikroDialog *>(TProgram::deskTop->current);
        if (!dlg || !dlg->current)
            return "";
        auto *b = dynamic_cast<TButton *>(dlg->current);
        return b ? b->title : "";
    }
};

TEST_F(ControllerDialog, OpensCentredWithTheFirstButtonFocusedAndTheArrowsWrap)
{
    std::vector<std::string> seen;
    std::string top, left;
    ushort ctx = 0;
    uchar flags = 0xFF;
    TRect bounds;
    start();
    d->key(kbF6);
    d->then([&] {
        auto *dlg = dynamic_cast<mikroDialog *>(TProgram::deskTop->current);
        ASSERT_NE(dlg, nullptr);
        bounds = dlg->getBounds();
        flags = dlg->flags;
        ctx = TProgram::application->getHelpCtx();
        seen.push_back(focused());
    });
    d->key(kbUp);
    d->then([&] { seen.push_back(focused()); });
    d->key(kbDown);
    d->then([&] { seen.push_back(focused()); });
    for (int i = 0; i < 5; ++i)
        d->key(kbDown);
    d->then([&] { seen.push_back(focused()); });
    // F6 again: the dialog takes it and opens nothing more.
    d->key(kbF6);
    d->then([&] { seen.push_back(TProgram::deskTop->current && dynamic_cast<mikroDialog *>(TProgram::deskTop->current) ? "one" : "other"); });
    d->key(kbEsc);
    d->then([&] { seen.push_back(TProgram::deskTop->current ? "still open" : "closed"); });
    // "Vissza" closes it too.
    d->key(kbF6).key(kbUp).key(kbEnter);
    d->then([&] { seen.push_back(TProgram::deskTop->current ? "still open" : "closed"); });
    quit();
    EXPECT_EQ(run(), 0);
    const std::string first = "~D~átum / idô kiolvasás"_cp, seeprom = "Adatok S~E~EPROM-ba";
    const std::vector<std::string> want = {first, "Vissza", first, seeprom, "one", "closed", "closed"};
    EXPECT_EQ(seen, want);
    // 40 x 16, centred on the 80 x 23 desktop; no moving, no close icon.
    EXPECT_EQ(bounds.b.x - bounds.a.x, 40);
    EXPECT_EQ(bounds.b.y - bounds.a.y, 16);
    EXPECT_EQ(bounds.a.x, 20);
    EXPECT_EQ(bounds.a.y, 3);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(ctx, 2);
    rsRelease();
}

TEST_F(ControllerDialog, ReadBackAndEepromCommandsLeaveProgramsHeld)
{
    // Both leave init_read 1; the programs in memory are kept.
    int initAfter[2] = {-1, -1};
    unsigned char slot7[recordLength] = {};
    start();
    d->key(kbF6);
    d->then([] { init_read = 0; });
    d->key(kbAltK);   // "Vezérlô adatok ~k~iolvasása": nothing answers on COM2,
    d->key('x');      // so stop the connection
    d->key(kbEnter);  // and close the progress window
    d->then([&] {
        initAfter[0] = init_read;
        SerData[6][rec::sbenap] = 3;   // a program of the operator's
        init_read = 0;
    });
    d->key(kbAltE);   // "Adatok S~E~EPROM-ba"
    d->key(kbEsc);    // cancelled at the question
    d->then([&] {
        initAfter[1] = init_read;
        std::memcpy(slot7, SerData[6], recordLength);
    });
    d->key(kbEsc);
    quit();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(initAfter[0], 1);
    EXPECT_EQ(initAfter[1], 1);
    EXPECT_EQ(slot7[rec::sbenap], 3);
    rsRelease();
}

TEST_F(ControllerDialog, LineIsHeldOnlyWhileAnOperationNeedsItAndTheDialogIsOpen)
{
    // Whether the program holds COM2, and whether another program (a cron
    // job setting the clock) could take it.
    std::vector<std::string> seen;
    auto look = [&](const char *when) {
        d->then([&, when] {
            int fd = ::open(com[1]->slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (fd >= 0)
                close(fd);
            seen.push_back(std::string(when) + (rsFd >= 0 ? ": held" : ": not held") +
                           (free ? ", free" : ", taken"));
        });
    };
    // An operation on COM2, where nothing answers, stopped by a key; the
    // key stays for the stop box, which then needs its own.
    auto operation = [&](const char *when) {
        d->key(kbAltD);
        look(when);   // at the synchronisation's first keyboard test
        d->key('x').key(kbEnter);
    };
    start();
    look("started");
    d->key(kbF6);
    look("dialog open");
    operation("operation");
    look("after the operation");
    d->key(kbAltS).key(kbEnter);   // the settings, OK
    look("after the settings");
    operation("second operation");
    d->key(kbEsc);
    look("dialog closed");
    quit();
    EXPECT_EQ(run(), 0);
    const std::vector<std::string> want = {
        "started: not held, free",           "dialog open: not held, free",
        "operation: held, taken",            "after the operation: held, taken",
        "after the settings: not held, free", "second operation: held, taken",
        "dialog closed: not held, free",
    };
    EXPECT_EQ(seen, want);
    // The settings stay as programmed.
    EXPECT_EQ(std::string(rsDevice), com[1]->slave);
    EXPECT_EQ(cfgetospeed(&rsAsked), speed_t(B4800));
    rsRelease();
}

TEST_F(ControllerDialog, UnusableLineBoxNamesPortDeviceAndReasonAndFitsALongPath)
{
    const std::string longPath = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    setenv("ORA_COM2", longPath.c_str(), 1);
    std::string box;
    bool whole = false;
    start();
    d->then([&] {
        port(1);
        setmodem();
        tellLineError();
    });
    d->idle();
    d->then([&] {
        box = d->text();
        whole = shows(longPath);
    });
    d->key(kbEnter);
    quit();
    EXPECT_EQ(run(), 0);
    EXPECT_NE(box.find("Hiba !"), std::string::npos) << box;
    EXPECT_NE(box.find("A soros port nem használható:"), std::string::npos) << box;
    EXPECT_NE(box.find("Az eszköz nem található."), std::string::npos) << box;
    EXPECT_TRUE(whole) << box;
}

struct Progress : HeadlessApp {};

TEST_F(Progress, FramedBoxTextsCutAtTheEdgeAndClsErases)
{
    TInfoView *v = openInfoView();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->owner, TProgram::deskTop);
    EXPECT_EQ(v->options, ofBuffered | ofCentered);
    EXPECT_TRUE(v->state & sfShadow);
    // 50 x 5, centred on the 80 x 23 desktop: screen columns 15..64, rows 10..14.
    const TRect b = v->getBounds();
    EXPECT_EQ(b, TRect(15, 9, 65, 14));
    const int x0 = 15, y0 = 10;
    EXPECT_EQ(screenChar(x0, y0), 0xDA);
    EXPECT_EQ(screenChar(x0 + 49, y0), 0xBF);
    EXPECT_EQ(screenChar(x0, y0 + 4), 0xC0);
    EXPECT_EQ(screenChar(x0 + 49, y0 + 4), 0xD9);
    EXPECT_EQ(screenText(x0 + 1, y0, 48), std::string(48, char(0xC4)));
    EXPECT_EQ(screenColumn(x0, y0 + 1, 3), std::string(3, char(0xB3)));
    EXPECT_EQ(screenColumn(x0 + 49, y0 + 1, 3), std::string(3, char(0xB3)));
    EXPECT_EQ(screenText(x0 + 1, y0 + 2, 48), std::string(48, ' '));
    EXPECT_EQ(screenAttr(x0 + 20, y0 + 2), 0x70);
    EXPECT_EQ(screenAttr(x0, y0), 0x70);

    v->kiir(6, 2, 0x7F, "Kapcsolat felvétel..."_cp);
    EXPECT_EQ(screenText(x0 + 6, y0 + 2, 21), std::string("Kapcsolat felvétel..."_cp));
    EXPECT_EQ(screenAttr(x0 + 6, y0 + 2), 0x7F);
    EXPECT_EQ(screenAttr(x0 + 5, y0 + 2), 0x70);
    // Past the right edge it is cut; the screen beyond stays as it was.
    const uchar beyond = screenChar(x0 + 50, y0 + 1);
    v->kiir(45, 1, 0x7A, "Rendben...");
    EXPECT_EQ(screenText(x0 + 45, y0 + 1, 5), "Rendb");
    EXPECT_EQ(screenChar(x0 + 50, y0 + 1), beyond);
    // cls and update: the empty box again.
    v->cls();
    EXPECT_EQ(screenText(x0 + 1, y0 + 2, 48), std::string(48, ' '));
    v->kiir(10, 3, 0x70, "12.");
    v->update();
    EXPECT_EQ(screenText(x0 + 1, y0 + 3, 48), std::string(48, ' '));
    closeInfoView(v);
    EXPECT_NE(screenChar(x0, y0), 0xDA);
}

} // namespace
