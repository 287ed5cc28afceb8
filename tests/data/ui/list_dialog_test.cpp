// The program list on the headless application: its lines and SerData,
// editing a slot, saving and loading ora.dat with the error boxes, closing.
#include "edit_fixture.h"

#include "app/ora_main.h"
#include "commands/formcmds.h"
#include "data/program_file.h"
#include "data/recovery_file.h"
#include "data/saved_programs.h"
#include "file_contents.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/mount.h>
#include <unistd.h>

using namespace rec;
namespace fs = std::filesystem;

namespace {

// The boxes wrap their texts; these are the first lines.
const char *const openFailure = "Hiba történt az adatfile megnyitása";
const char *const writeFailure = "Hiba történt az adatfile írása";

// The list runs in a folder of its own, where it finds and writes ora.dat.
class ListTest : public EditTest {
protected:
    // Changes the folder before the base class sets up, so that relative paths already lead into
    // the temporary folder from then on.
    void SetUp() override
    {
        old = fs::current_path();
        fs::current_path(dir.path);
        EditTest::SetUp();
    }
    // Undoes SetUp in reverse order. The old folder is current again before dir is destroyed.
    void TearDown() override
    {
        EditTest::TearDown();
        fs::current_path(old);
    }

    // Runs the dialog modally on input queued beforehand and returns the command that closed it.
    // The queue has to end with something that closes the list. The dialog itself survives, so a
    // test can queue more and run it again.
    ushort run()
    {
        ushort result = TProgram::deskTop->execView(list);
        return result;
    }

    // Rows of the list box on the screen: the dialog is centred at row 5,
    // the box's lines start at screen column 2 of rows 8-15.
    std::string line(int row) { return drv->row(8 + row, 2, 76); }
    // Asks the list box for the text instead of reading the screen, so it also reaches slots that
    // are scrolled out of view. Slots count from 1, items from 0: slot 45 is item 44.
    std::string lineOf(int slot)
    {
        char buf[256];
        list->listBox->getText(buf, short(slot - 1), sizeof buf);
        return utf8(buf);
    }
    static std::string padded(std::string s) { return s + std::string(76 - utf8Length(s), ' '); }
    // Counts characters by skipping continuation bytes, which have the form 10xxxxxx. "Üres" has
    // five bytes but length 4; padding by bytes would leave such a line one column short of 76.
    static size_t utf8Length(const std::string &s)
    {
        size_t n = 0;
        for (unsigned char c : s)
            n += (c & 0xC0) != 0x80;
        return n;
    }

    // Puts each record in the row its own number names, so number 3 goes to SerData[2]; other rows
    // keep their contents. An empty list therefore only rebuilds the dialog.
    void setSerData(std::initializer_list<Record> records)
    {
        for (const Record &r : records)
            std::memcpy(SerData[r[sno] - 1], r.data(), recordLength);
        // Marks SerData as filled, so that the new dialog shows these bytes; the first opening,
        // which starts from empty slots, leaves the same mark.
        init_read = 1;
        TObject::destroy(list);
        list = new TListDialog("Szerkesztés"_cp);
    }

    TempFolder dir;
    fs::path old;
};

TEST_F(ListTest, TheFirstOpeningShowsFiftyEmptySlotsAndFillsSerData)
{
    std::vector<std::string> rows;
    bool focusOnList = false;
    short focusedItem = -1;
    // Queued callbacks run in turn with the keys, while the dialog is open. What they see is
    // stored and checked after run(), when the dialog has left the screen.
    drv->then([&] {
        for (int i = 0; i < 8; ++i)
            rows.push_back(line(i));
        focusOnList = list->current == list->listBox;
        focusedItem = list->listBox->focused;
    });
    drv->key(kbEsc);
    EXPECT_EQ(run(), cmCancel);
    // Numbers are right-aligned in two columns, so slots 1 to 9 begin with a blank.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rows[i], padded((i < 9 ? " " : "") + std::to_string(i + 1) + ". Üres")) << i;
    EXPECT_TRUE(focusOnList);
    EXPECT_EQ(focusedItem, 0);
    EXPECT_EQ(lineOf(50), "50. Üres");
    EXPECT_EQ(init_read, 1);
    for (int i = 0; i < programCount; ++i)
        EXPECT_EQ(Record(std::to_array(SerData[i])), blankSlot(i + 1));
}

TEST_F(ListTest, AnOpeningShowsWhatSerDataHolds)
{
    // Only slots 3 and 7 fall within the eight visible rows; slot 45 is read through the list box.
    setSerData({example3(), example7(), example9(), example12(), example20(), example45()});
    std::vector<std::string> rows;
    drv->then([&] {
        for (int i = 0; i < 8; ++i)
            rows.push_back(line(i));
    });
    drv->key(kbEsc);
    run();
    EXPECT_EQ(rows[2], padded(" 3. Hétfő  8.30-tól     - Hétfő 17.45-ig    , 3 napig     ,1.[*] 2.[-] 3.[*]"));
    EXPECT_EQ(rows[6], padded(" 7. Mindig  6.00-tól    - 22.15-ig          , naponta     ,1.[-] 2.[*] 3.[-]"));
    EXPECT_EQ(rows[0], padded(" 1. Üres"));
    EXPECT_EQ(lineOf(45), "45. Szerda 14.20-töl    - Szerda 16.00-ig   , nem ismétel ,1.[-] 2.[*] 3.[*]");
}

TEST_F(ListTest, EnterEditsTheFocusedSlotAndTheLineShowsTheConfirmedProgram)
{
    std::string editing, after;
    drv->key(kbDown).key(kbDown).key(kbEnter);   // slot 3, the default button
    drv->then([&] {
        editing = EditData[sno] == 3 ? "slot 3" : "another slot";
        // The edit dialog got slot 3's copy; make it the example program,
        // its times in the fields as well, since "Rendben" stores those.
        const Record r = example3();
        std::memcpy(EditData, r.data(), 10);
        char on[] = " 8:30", off[] = "17:45";
        beido->setData(on);
        kiido->setData(off);
    });
    postCommand(*drv, cmEditOk);
    drv->then([&] { after = line(2); });
    drv->key(kbEsc);
    run();
    EXPECT_EQ(editing, "slot 3");
    EXPECT_EQ(after, padded(" 3. Hétfő  8.30-tól     - Hétfő 17.45-ig    , 3 napig     ,1.[*] 2.[-] 3.[*]"));
    EXPECT_EQ(Record(std::to_array(SerData[2])), example3());

    // Still there in the next opening.
    TObject::destroy(list);
    list = new TListDialog("Szerkesztés"_cp);
    EXPECT_EQ(lineOf(3), " 3. Hétfő  8.30-tól     - Hétfő 17.45-ig    , 3 napig     ,1.[*] 2.[-] 3.[*]");
}

TEST_F(ListTest, ACancelledEditLeavesSlotListAndSerDataAlone)
{
    setSerData({example3()});
    postCommand(*drv, cmFormEdit);   // slot 1
    postCommand(*drv, cmBenap);
    postCommand(*drv, cmKapcs1);
    // The first Esc closes the edit dialog unconfirmed, the second the list; one fewer would leave
    // the list running.
    drv->key(kbEsc);   // the edit dialog
    drv->key(kbEsc);   // the list
    run();
    EXPECT_EQ(lineOf(1), " 1. Üres");
    EXPECT_EQ(Record(std::to_array(SerData[0])), blankSlot(1));
}

TEST_F(ListTest, TypingDoesNotMoveTheFocusAndSpaceOrADoubleClickDoNotEdit)
{
    std::vector<short> focus;
    bool editorOpened = false;
    drv->key(kbDown);
    drv->type("k3.x");
    // Still 1, from the single kbDown: a list that searched by typing could have jumped to the
    // line with "3.".
    drv->then([&] { focus.push_back(list->listBox->focused); });
    drv->key(' ');
    // The lines start at screen row 8, so row 8 + 4 is the fifth line, item 4.
    drv->click({4, 8 + 4});
    drv->mouse(evMouseDown, {4, 8 + 4}, mbLeftButton, meDoubleClick).mouse(evMouseUp, {4, 8 + 4}, mbLeftButton);
    drv->then([&] {
        focus.push_back(list->listBox->focused);
        // A null benap is taken as the sign that no edit dialog was opened.
        editorOpened = benap != nullptr;
    });
    drv->key(kbEsc);
    run();
    EXPECT_EQ(focus, (std::vector<short>{1, 4}));
    EXPECT_FALSE(editorOpened);
}

TEST_F(ListTest, BackEscapeAndTheCancelCommandCloseWithCancel)
{
    drv->key(kbAltV);
    EXPECT_EQ(run(), cmCancel);
    drv->key(kbEsc);
    EXPECT_EQ(run(), cmCancel);
    postCommand(*drv, cmFormCancel);
    EXPECT_EQ(run(), cmCancel);
}

TEST_F(ListTest, SaveWritesTheListAndLoadBringsItBack)
{
    setSerData({example3(), example20()});
    drv->key(kbAltK);
    drv->key(kbEsc);
    run();
    const std::string saved = readFile("ora.dat");
    // A 10-byte head and 50 records of 18 bytes: 10 + 50 * 18 = 910.
    ASSERT_EQ(saved.size(), 910u);
    unsigned char want[programFileSize];
    programFileImage(want, SerData);
    EXPECT_EQ(saved, std::string(reinterpret_cast<char *>(want), sizeof want));
    EXPECT_FALSE(programsUnsaved(SerData));

    // A damaged seventh record: one box, slot 7 keeps what it had, the rest load.
    std::string f = saved;
    // Record 7 has index 6 and starts at 10 + 108 = 118, so this flips a bit in its last byte,
    // 135, and the next line changes byte 119.
    f[10 + 6 * 18 + 17] ^= 1;
    f[10 + 6 * 18 + 1] = 1;
    writeFile("ora.dat", f);
    // Memory is emptied except for slot 7, so slots 3 and 20 can only come back from the file, and
    // example7 can only survive if the damaged record is refused.
    fillEmptySlots();
    std::memcpy(SerData[6], example7().data(), recordLength);
    setSerData({});
    bool box = false;
    drv->key(kbAltB);
    drv->then([&] { box = shows("Hiba történt az adatbeolvasás") && shows("közben !"); });
    drv->key(kbEnter);
    drv->key(kbEsc);
    run();
    EXPECT_TRUE(box);
    EXPECT_EQ(lineOf(3), " 3. Hétfő  8.30-tól     - Hétfő 17.45-ig    , 3 napig     ,1.[*] 2.[-] 3.[*]");
    EXPECT_EQ(Record(std::to_array(SerData[2])), example3());
    EXPECT_EQ(Record(std::to_array(SerData[19])), example20());
    EXPECT_EQ(Record(std::to_array(SerData[6])), example7());
    EXPECT_EQ(lineOf(7), " 7. Mindig  6.00-tól    - 22.15-ig          , naponta     ,1.[-] 2.[*] 3.[-]");
    // Slot 7 is in no file: still unsaved. With it loaded whole, nothing is.
    EXPECT_TRUE(programsUnsaved(SerData));
    // The intact file holds slot 7 empty; loading it replaces example7 and brings memory and file
    // together again. No box is expected, so no Enter is queued.
    writeFile("ora.dat", saved);
    drv->key(kbAltB);
    drv->key(kbEsc);
    run();
    EXPECT_FALSE(programsUnsaved(SerData));
}

TEST_F(ListTest, AFileThatCannotBeOpenedGivesTheOpenBoxBothWays)
{
    // A folder with the file's name makes the opening fail for both saving and loading.
    fs::create_directory("ora.dat");
    // Remembered before example3 is put in, so the table counts as unsaved at the end unless a
    // failed save or load wrongly records it.
    rememberSavedPrograms(SerData);
    setSerData({example3()});
    int boxes = 0;
    for (ushort key : {kbAltK, kbAltB}) {
        drv->key(key);
        drv->then([&] { boxes += shows(openFailure) && shows("közben !"); });
        drv->key(kbEnter);
    }
    drv->key(kbEsc);
    run();
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(Record(std::to_array(SerData[2])), example3());
    EXPECT_TRUE(programsUnsaved(SerData));
    EXPECT_TRUE(fs::is_directory("ora.dat"));
}

TEST_F(ListTest, AFullDiskGivesTheWriteBoxAndKeepsTheOldFile)
{
    fs::create_directory("kicsi");
    if (mount("tmpfs", "kicsi", "tmpfs", 0, "size=8k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // Unmounts on every way out of the test, a failed ASSERT included. MNT_DETACH works even while
    // the folder is in use, and the path is built from dir because the current folder changes.
    struct Unmount {
        std::string path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{dir / "kicsi"};
    fs::current_path("kicsi");
    setSerData({});
    drv->key(kbAltK);   // the empty slots
    drv->then([this] {
        // Every free block taken, then slot 3 changed in the list.
        std::FILE *f = std::fopen("toltelek", "wb");
        char block[512] = {};
        // The flush after each block sends it to the disk at once; otherwise fwrite would fill its
        // buffer and report success on a full disk.
        while (std::fwrite(block, 1, sizeof block, f) == sizeof block && std::fflush(f) == 0) {
        }
        std::fclose(f);
        // Changes slot 3 without the edit dialog: the record goes into EditData, item 2 gets the
        // focus, and AdatFrissit has to carry it into the list.
        std::memcpy(EditData, example3().data(), recordLength);
        list->listBox->focusItem(2);
        list->listBox->AdatFrissit();
    });
    bool box = false;
    drv->key(kbAltK);
    drv->then([&] { box = shows(writeFailure); });
    drv->key(kbEnter).key(kbEsc);
    run();
    // The name is relative, so the file is read before the current folder changes back.
    const std::string kept = readFile("ora.dat");
    fs::current_path(dir.path);
    EXPECT_TRUE(box);
    ASSERT_EQ(kept.size(), 910u);
    // Offset 47 is the second byte of record 3: 10 + 2 * 18 + 1.
    EXPECT_EQ(kept[10 + 2 * 18 + 1], 8);   // slot 3 still empty in the file
    EXPECT_TRUE(programsUnsaved(SerData));
    EXPECT_EQ(lineOf(3), " 3. Hétfő  8.30-tól     - Hétfő 17.45-ig    , 3 napig     ,1.[*] 2.[-] 3.[*]");
}

// "Kimentés" before "Betöltés" keeps the ora.dat of programs it replaces;
// where that cannot be kept the save is refused and the file stays.
TEST_F(ListTest, ASaveBeforeALoadKeepsTheReplacedFileOrIsRefused)
{
    const char *const before = std::getenv("XDG_STATE_HOME");
    const std::string restore = before ? before : "";
    struct Restore {
        std::string value;
        ~Restore() { ::setenv("XDG_STATE_HOME", value.c_str(), 1); }
    } restoreAtEnd{restore};
    fillEmptySlots();
    rememberSavedPrograms(SerData);   // as at the start: nothing loaded
    unsigned char theirs[programCount][recordLength];
    std::memcpy(theirs, SerData, sizeof theirs);
    std::memcpy(theirs[44], example45().data(), recordLength);
    unsigned char image[programFileSize];
    programFileImage(image, theirs);
    const std::string old(reinterpret_cast<char *>(image), sizeof image);
    writeFile("ora.dat", old);

    // The state folder cannot be made: the write box, ora.dat untouched.
    writeFile("blocked", "");
    ::setenv("XDG_STATE_HOME", (dir / "blocked").c_str(), 1);
    setSerData({example3()});
    bool box = false;
    drv->key(kbAltK);
    drv->then([&] { box = shows(writeFailure) && shows("közben !"); });
    drv->key(kbEnter).key(kbEsc);
    run();
    EXPECT_TRUE(box);
    EXPECT_EQ(readFile("ora.dat"), old);
    EXPECT_TRUE(programsUnsaved(SerData));

    // With a place for it, the old file is kept there and the save goes on.
    ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    box = false;
    drv->key(kbAltK);
    drv->then([&] { box = shows(writeFailure) || shows(openFailure); });
    drv->key(kbEsc);
    run();
    EXPECT_FALSE(box);
    EXPECT_FALSE(programsUnsaved(SerData));
    std::vector<std::string> kept = folderEntries(dir / "state/ora");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(isReplacedFileName(kept[0])) << kept[0];
    EXPECT_EQ(readFile(dir / ("state/ora/" + kept[0])), old);
    EXPECT_NE(readFile("ora.dat"), old);

    // Saved again over what it wrote: nothing more is kept.
    drv->key(kbAltK).key(kbEsc);
    run();
    EXPECT_EQ(folderEntries(dir / "state/ora").size(), 1u);
}

// The program itself: F3 opens the list titled "Szerkesztés" over the
// desktop, with help context 0.
TEST(ListFromTheProgram, FThreeOpensTheList)
{
    // This test has no fixture, so it resets the shared table and the flag that other tests may
    // have left set.
    fillEmptySlots();
    init_read = 0;
    TempFolder dir;
    const fs::path old = fs::current_path();
    fs::current_path(dir.path);
    THeadlessDriver *d = new THeadlessDriver(80, 25);
    TScreen::setDriver(d);
    std::string titleRow, firstLine;
    // Starts at 1, so that the expected 0 can only come from the callback.
    ushort helpCtx = 1;
    d->key(kbEnter);            // discarded before the start
    d->key(kbEnter);            // the information box
    d->key(kbEsc).key(kbF3);    // the opened menu, then F3
    d->then([&] {
        titleRow = d->row(5);
        firstLine = d->row(8, 2, 8);
        helpCtx = TProgram::application->getHelpCtx();
    });
    // The queue must close the list and then end the program, or oraMain would not return.
    d->key(kbEsc).key(kbF10);
    EXPECT_EQ(oraMain(), 0);
    TScreen::setDriver(nullptr);
    fs::current_path(old);
    EXPECT_NE(titleRow.find("═ Szerkesztés ═"), std::string::npos) << titleRow;
    EXPECT_EQ(firstLine, " 1. Üres");
    EXPECT_EQ(helpCtx, 0);
}

} // namespace
