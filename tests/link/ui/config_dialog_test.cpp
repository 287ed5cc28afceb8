// The serial settings through the program's own dialog, by keyboard on the
// headless screen: what hom.cfg holds at start-up, what the dialog shows and
// changes, what OK writes, and the port cluster's height.
#define Uses_TRadioButtons
#include <tvision/tv.h>

#include "link/serial_config.h"
#include "link/serial_port.h"
#include "link/ui/config_dialog.h"
#include "program_fixture.h"
#include "temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

struct Settings : ProgramTest {
    // F6, then Down to "~S~oros port konfiguráció" and Enter.
    void openSettings() { d->key(kbF6).key(kbDown).key(kbDown).key(kbDown).key(kbDown).key(kbEnter); }

    // The item of a cluster that is marked, by its text.
    bool marked(const char *item) { return shows(std::string("(•) ") + item); }

    struct Shown {
        bool open = false;
        std::string speed, port, format;
    };
    // What the open dialog marks in each cluster.
    void look(Shown &s)
    {
        d->then([this, &s] {
            s.open = shows("Konfiguráció");
            for (const char *v : {" 600", "1200", "2400", "4800", "9600"})
                if (marked(v))
                    s.speed = v;
            for (const char *v : {"COM 1", "COM 2", "COM 3", "COM 4"})
                if (marked(v))
                    s.port = v;
            for (const char *v : {"8bit / 1stop / nincs", "8bit / 2stop / nincs", "8bit / 1stop / páros",
                                  "8bit / 2stop / páros", "8bit / 1stop / páratlan", "8bit / 2stop / páratlan"})
                if (shows(std::string("(•)  ") + v))
                    s.format = v;
        });
    }
};

struct StartCase {
    const char *what;
    std::vector<unsigned char> file;   // empty: no hom.cfg
    int speed, port, format;
    const char *speedText, *portText, *formatText;
};

TEST_F(Settings, StartUpTakesHomCfgOrItsDefaultsAndTheDialogShowsThem)
{
    const StartCase cases[] = {
        {"no file", {}, 3, 1, 3, "4800", "COM 2", "8bit / 2stop / páros"},
        {"4 0 0", {4, 0, 0}, 4, 0, 0, "9600", "COM 1", "8bit / 1stop / nincs"},
        {"one byte", {2}, 2, 1, 3, "2400", "COM 2", "8bit / 2stop / páros"},
        {"out of range", {5, 4, 6}, 3, 1, 3, "4800", "COM 2", "8bit / 2stop / páros"},
        {"some out of range", {0, 200, 4}, 0, 1, 4, " 600", "COM 2", "8bit / 1stop / páratlan"},
        {"longer than three bytes", {1, 3, 5, 9, 9}, 1, 3, 5, "1200", "COM 4", "8bit / 2stop / páratlan"},
    };
    for (const StartCase &c : cases) {
        SCOPED_TRACE(c.what);
        unlink("hom.cfg");
        if (!c.file.empty())
            writeFile("hom.cfg", c.file);
        Shown s;
        start();
        openSettings();
        look(s);
        d->key(kbEsc).key(kbEsc);
        quit();
        EXPECT_EQ(run(), 0);
        EXPECT_TRUE(s.open);
        EXPECT_EQ(s.speed, c.speedText);
        EXPECT_EQ(s.port, c.portText);
        EXPECT_EQ(s.format, c.formatText);
        ASSERT_NE(ConfigData, nullptr);
        EXPECT_EQ(ConfigData->speedIndex, c.speed);
        EXPECT_EQ(ConfigData->portIndex, c.port);
        EXPECT_EQ(ConfigData->formatIndex, c.format);
        // The port was programmed at start-up from these.
        EXPECT_EQ(std::string(rsDevice), com[c.port]->slave);
        EXPECT_EQ(cfgetospeed(&rsAsked), speed_t(baud[c.speed][1]));
        // Looking changes no file, and none is made.
        EXPECT_EQ(readFile("hom.cfg"), c.file);
        rsRelease();
    }
}

TEST_F(Settings, BackAndEscChangeNothing)
{
    writeFile("hom.cfg", {4, 0, 0});
    struct stat before;
    ASSERT_EQ(stat("hom.cfg", &before), 0);
    start();
    for (ushort leave : {ushort(kbAltV), ushort(kbEsc)}) {
        openSettings();
        // Speed up to 4800, port down to COM 2, format down to 1stop/páros.
        d->key(kbUp).key(kbAltP).key(kbDown).key(kbAltF).key(kbDown).key(kbDown);
        d->key(leave);
        d->key(kbEsc);
    }
    quit();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ConfigData->speedIndex, 4);
    EXPECT_EQ(ConfigData->portIndex, 0);
    EXPECT_EQ(ConfigData->formatIndex, 0);
    EXPECT_EQ(RS_sebes, 4);
    EXPECT_EQ(RS_port, 0);
    EXPECT_EQ(RS_format, 0);
    EXPECT_EQ(std::string(rsDevice), com[0]->slave);
    struct stat after;
    ASSERT_EQ(stat("hom.cfg", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readFile("hom.cfg"), (std::vector<unsigned char>{4, 0, 0}));
    rsRelease();
}

TEST_F(Settings, OkAppliesAndRewritesTheFileEvenUnchanged)
{
    Shown s;
    bool stillOpen = true;
    std::vector<unsigned char> made;
    start();
    // Without hom.cfg OK makes it, with the defaults.
    openSettings();
    d->key(kbEnter);
    d->then([&] {
        stillOpen = shows("Konfiguráció");
        made = readFile("hom.cfg");
    });
    d->key(kbEsc);
    // Then 1200 bit/s, COM 1, 8 bits / 2 stop / odd, by the labels' letters.
    openSettings();
    d->key(kbUp).key(kbUp).key(kbAltP).key(kbUp).key(kbAltF).key(kbDown).key(kbDown);
    d->key(kbAltO);
    d->key(kbEsc);
    // The file now holds them; an unchanged OK writes it once more.
    d->then([&] {
        EXPECT_EQ(readFile("hom.cfg"), (std::vector<unsigned char>{1, 0, 5}));
        unlink("hom.cfg");
    });
    openSettings();
    look(s);
    d->key(kbEnter).key(kbEsc);
    quit();
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(stillOpen) << "OK closed the dialog";
    EXPECT_EQ(made, (std::vector<unsigned char>{3, 1, 3}));
    EXPECT_EQ(s.speed, "1200");
    EXPECT_EQ(s.port, "COM 1");
    EXPECT_EQ(s.format, "8bit / 2stop / páratlan");
    EXPECT_EQ(readFile("hom.cfg"), (std::vector<unsigned char>{1, 0, 5}));
    EXPECT_EQ(RS_sebes, 1);
    EXPECT_EQ(RS_port, 0);
    EXPECT_EQ(RS_format, 5);
    EXPECT_EQ(std::string(rsDevice), com[0]->slave);
    EXPECT_EQ(cfgetospeed(&rsAsked), speed_t(B1200));
    EXPECT_EQ(rsAsked.c_cflag & (CSTOPB | PARENB | PARODD), tcflag_t(CSTOPB | PARENB | PARODD));
    rsRelease();
}

TEST_F(Settings, WriteProtectedFileKeepsItsContentAndSaysSo)
{
    writeFile("hom.cfg", {4, 0, 0});
    ASSERT_EQ(chmod("hom.cfg", 0444), 0);
    bool message = false;
    start();
    openSettings();
    d->key(kbDown).key(kbEnter);   // 9600 -> 600 (the cluster wraps), OK
    d->then([&] {
        message = shows("Hiba !") && shows(" Konfigurációs file-t") && shows("nem lehet lementeni");
    });
    d->key(kbEnter);   // closes the box
    d->key(kbEsc);
    quit();
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(message);
    EXPECT_EQ(readFile("hom.cfg"), (std::vector<unsigned char>{4, 0, 0}));
    // In effect for this run all the same.
    EXPECT_EQ(RS_sebes, 0);
    EXPECT_EQ(cfgetospeed(&rsAsked), speed_t(B600));
    rsRelease();
    // The next start takes the old content.
    start();
    quit();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ConfigData->speedIndex, 4);
    rsRelease();
}

// The port cluster of a freshly built dialog.
struct PortRows : ProgramTest {};

TEST_F(PortRows, ClusterIsAsTallAsTheHighestPortPresent)
{
    struct Case {
        std::vector<int> present;
        int rows;
    };
    const Case cases[] = {{{}, 4}, {{1}, 2}, {{0, 1}, 2}, {{0}, 1}, {{3}, 4}, {{0, 1, 2, 3}, 4}};
    // The height of a freshly built dialog's port cluster, 0 when there is none.
    auto clusterRows = [] {
        TDialog *dialog = createConfigDialog();
        int rows = 0;
        for (TView *v = dialog->first(); v; v = v->nextView())
            if (v->origin.x == 14 && v->origin.y == 2) {
                rows = v->size.y;
                EXPECT_EQ(v->size.x, 11);
            }
        TObject::destroy(dialog);
        return rows;
    };
    int seen = 0;
    for (const Case &c : cases) {
        d->then([&] {
            portsAt(c.present);
            EXPECT_EQ(clusterRows(), c.rows) << c.present.size() << " present";
            ++seen;
        });
    }
    // A network address is there until a connection says otherwise.
    int networkRows = 0;
    d->then([&] {
        setComDevices("", "", "rfc2217://127.0.0.1:4001", "");
        networkRows = clusterRows();
    });
    // Two present: COM 3 and COM 4 are not drawn, a stored index 2 stays chosen.
    bool com2 = false, com3 = true;
    unsigned short chosen = 0;
    start();
    d->key(kbF6);
    d->then([&] {
        portsAt({0, 1});
        ConfigData->portIndex = 2;
    });
    d->key(kbDown).key(kbDown).key(kbDown).key(kbDown).key(kbEnter);
    d->then([&] {
        com2 = shows("COM 2");
        com3 = shows("COM 3") || shows("COM 4");
    });
    d->key(kbEnter);   // OK
    d->then([&] { chosen = ConfigData->portIndex; });
    d->key(kbEsc);
    quit();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(seen, 6);
    EXPECT_EQ(networkRows, 3);
    EXPECT_TRUE(com2);
    EXPECT_FALSE(com3);
    EXPECT_EQ(chosen, 2);
    rsRelease();
}

TEST(ConfigFile, ReplacedWholeThroughALinkAndRefusedWhereItCannotBe)
{
    TempFolder temp;
    const std::string dir = temp.path.string();
    const std::string real = dir + "/real.cfg", link = dir + "/hom.cfg";
    ASSERT_TRUE(writeConfigFile(real.c_str(), {2, 3, 4}));
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(symlink("real.cfg", link.c_str()), 0);
    ASSERT_TRUE(writeConfigFile(link.c_str(), {0, 1, 2}));
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";
    const TConfigData back = readConfigFile(link.c_str());
    EXPECT_EQ(back.speedIndex, 0);
    EXPECT_EQ(back.portIndex, 1);
    EXPECT_EQ(back.formatIndex, 2);
    // Nothing is left behind beside it.
    int entries = 0;
    for (const auto &e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2);
    // A folder or a FIFO of that name: defaults on reading, nothing written.
    const std::string folder = dir + "/folder.cfg", fifo = dir + "/fifo.cfg";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string &p : {folder, fifo}) {
        const TConfigData c = readConfigFile(p.c_str());
        EXPECT_EQ(c.speedIndex, 3);
        EXPECT_EQ(c.portIndex, 1);
        EXPECT_EQ(c.formatIndex, 3);
        EXPECT_FALSE(writeConfigFile(p.c_str(), {0, 0, 0})) << p;
    }
    EXPECT_FALSE(writeConfigFile((dir + "/missing/hom.cfg").c_str(), {0, 0, 0}));
}

} // namespace
