// ora.dat: the 910-byte layout both ways, the damaged-record rules, and
// saves that fail (read-only folder, full disk, a file-size limit) leaving
// the old file whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "child_process.h"
#include "closed_folder.h"
#include "data/program_file.h"
#include "program_records.h"
#include "file_contents.h"
#include "temp_folder.h"
#include "text_lines.h"

using namespace rec;
namespace fs = std::filesystem;

namespace {

// Round trips between a table of 50 program slots in memory and its 910-byte file on disk. A test
// builds a table, writes it with saveTable, looks at the raw bytes or spoils them, and reads the
// file back through loadTable. The ProgramFile fixture gives a test its own folder; SmallDisk adds
// a small tmpfs that can be filled up or remounted read-only. Failed saves are told apart by their
// code: saveNotOpened where no file could be opened for writing, saveNotWritten where the bytes
// could not all be stored.
SlotTable exampleTable()
{
    SlotTable t = emptySlotTable();
    // Slot numbers count from 1 and table indexes from 0, so example45() lands at index 44. Slots
    // without an example stay as emptySlotTable() made them.
    for (const Record &r : {example3(), example7(), example9(), example12(), example20(), example45()})
        t[r[sno] - 1] = r;
    return t;
}

int saveTable(const std::string &p, const SlotTable &t)
{
    return saveProgramFile(p.c_str(), slotRows(t));
}

// What one load left behind. damaged is -1 when the file could not be opened, otherwise the number
// of slots that got no record. accepted is not preset here, so read it only after a load that
// opened the file.
struct Loaded {
    int damaged;
    SlotTable table;
    bool accepted[programCount];
};

// Loads into a table whose every byte is 0xEE, so untouched slots show.
Loaded loadTable(const std::string &p)
{
    Loaded b;
    // 0xEE is 238 as a slot number, far above 50, so a slot the loader skipped cannot be mistaken
    // for a loaded record.
    for (Record &r : b.table)
        r.fill(0xEE);
    b.damaged = loadProgramFile(p.c_str(), slotRows(b.table), b.accepted);
    return b;
}


std::string bytes(std::initializer_list<int> v)
{
    // Built byte by byte because the data holds zeros, at which a plain string literal would end
    // when appended.
    std::string s;
    for (int b : v)
        s += char(b);
    return s;
}

// dir must stay declared before file: members are initialised in the order of declaration, and
// file takes its path from dir.
struct ProgramFile : ::testing::Test {
    TempFolder dir;
    std::string file = dir / "ora.dat";
};

TEST_F(ProgramFile, DefaultRecordsGiveTheHeaderAndThe910Bytes)
{
    ASSERT_EQ(saveTable(file, emptySlotTable()), saveOk);
    const std::string f = readFile(file);
    ASSERT_EQ(f.size(), 910u);
    // 28 bytes are the 10-byte header and the whole first record of 18 bytes. The full size
    // follows the same way: 10 + 50 * 18 = 910.
    EXPECT_EQ(hexText(f.substr(0, 28)),
              "F0 00 00 00 00 00 00 00 00 55 01 08 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00");
    for (int i = 0; i < programCount; ++i) {
        const Record r = blankSlot(i + 1);
        // The bytes can be compared directly because an empty slot's hours and minutes are 0,
        // which is also 0 in packed BCD.
        EXPECT_EQ(f.substr(10 + 18 * i, 18), std::string(r.begin(), r.end())) << "slot " << i + 1;
    }
}

TEST_F(ProgramFile, HoursAndMinutesArePackedBcdInTheFileOnly)
{
    SlotTable t = exampleTable();
    // Hour 23 and minute 59 tell the two forms apart: 23 is 0x17 in memory but 0x23 in the file,
    // while a value below 10 is the same byte in both.
    t[0] = program(1, 2, 23, 59, 3, 8, 5, 2, 1, 1);
    const SlotTable before = t;
    ASSERT_EQ(saveTable(file, t), saveOk);
    // The conversion to BCD must work on a copy. Done in the caller's table, it would turn hour 23
    // into 35, and a second save would write 0x35.
    EXPECT_EQ(t, before);
    const std::string f = readFile(file);
    EXPECT_EQ(hexText(f.substr(10, 10)), "01 02 23 59 03 08 05 02 01 01");
    // Slot 3 of the examples, as the controller bytes and checksum go with it.
    EXPECT_EQ(hexText(f.substr(10 + 2 * 18, 18)), "03 01 08 30 01 17 45 01 03 05 07 9E 09 C9 53 00 11 DB");

    const std::string first = f;
    ASSERT_EQ(saveTable(file, t), saveOk);
    EXPECT_EQ(readFile(file), first);   // saving twice gives the same bytes
}

TEST_F(ProgramFile, SaveThenLoadGivesEveryRecordBackWithoutComplaint)
{
    const SlotTable t = exampleTable();
    ASSERT_EQ(saveTable(file, t), saveOk);
    const Loaded b = loadTable(file);
    EXPECT_EQ(b.damaged, 0);
    EXPECT_EQ(b.table, t);
    for (bool e : b.accepted)
        EXPECT_TRUE(e);
}

TEST_F(ProgramFile, ADamagedSeventhRecordKeepsItsSlotAndTheOthersLoad)
{
    const SlotTable t = exampleTable();
    ASSERT_EQ(saveTable(file, t), saveOk);
    std::string f = readFile(file);
    // Offset 135 is the last byte of record 7, its checksum. One flipped bit makes it disagree
    // with the bytes it sums, while the record's own fields stay readable.
    f[10 + 6 * 18 + 17] ^= 0x01;
    writeFile(file, f);

    const Loaded b = loadTable(file);
    EXPECT_EQ(b.damaged, 1);
    for (int i = 0; i < programCount; ++i) {
        // A rejected record must neither shift the following ones nor be half copied: index 6
        // keeps its 0xEE filling and index 7 still gets record 8.
        EXPECT_EQ(b.accepted[i], i != 6) << i;
        Record want = t[i];
        if (i == 6)
            want.fill(0xEE);
        EXPECT_EQ(b.table[i], want) << "slot " << i + 1;
    }
}

TEST_F(ProgramFile, AShortFileLoadsItsWholeRecordsAndCountsTheRest)
{
    const SlotTable t = exampleTable();
    ASSERT_EQ(saveTable(file, t), saveOk);
    // 20 whole records and half of the 21st.
    writeFile(file, readFile(file).substr(0, 10 + 18 * 20 + 9));
    const Loaded b = loadTable(file);
    // The file is cut to 379 bytes: the header, 360 bytes of whole records and 9 stray ones. The
    // half record counts as damaged together with the 29 absent ones, which makes 30.
    EXPECT_EQ(b.damaged, 30);
    for (int i = 0; i < programCount; ++i) {
        EXPECT_EQ(b.accepted[i], i < 20) << i;
        if (i < 20)
            EXPECT_EQ(b.table[i], t[i]) << i;
        else
            EXPECT_EQ(b.table[i][0], 0xEE) << i;
    }
    writeFile(file, "");
    // An empty file does open, so it reports 50 damaged records and not the -1 of a file that
    // cannot be opened.
    EXPECT_EQ(loadTable(file).damaged, 50);
}

TEST_F(ProgramFile, AMissingFileOrOneThatIsNoPlainFileCannotBeOpened)
{
    Loaded b = loadTable(file);
    EXPECT_EQ(b.damaged, -1);
    EXPECT_EQ(b.table[0][0], 0xEE);

    // On Linux a folder can be opened for reading, so a successful open() alone does not show that
    // the name belongs to a plain file.
    fs::create_directory(file);
    EXPECT_EQ(loadTable(file).damaged, -1);
    EXPECT_EQ(saveTable(file, exampleTable()), saveNotOpened);
    fs::remove(file);

    // A pipe of that name: nothing writes to it, and the load must not wait.
    ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    // An ordinary blocking open of a pipe for reading waits for a writer, so a loader that did
    // that would hang the test here.
    EXPECT_EQ(loadTable(file).damaged, -1);
    EXPECT_EQ(saveTable(file, exampleTable()), saveNotOpened);
    // A save that renamed a new file over this name would have replaced the pipe.
    EXPECT_TRUE(fs::is_fifo(file));
}

// A file as the DOS program writes it, made here byte by byte: any header,
// extra bytes at the end, and slot numbers that do not match their place.
TEST_F(ProgramFile, AFileWrittenByHandFromTheLayoutLoads)
{
    // The eight bytes between 0xF0 and 0x55 differ from the zeros that a save writes, and the load
    // must accept them all the same.
    std::string f = bytes({0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 0x55});
    for (int i = 0; i < programCount; ++i) {
        if (i == 2)
            f += bytes({0x03, 0x01, 0x08, 0x30, 0x01, 0x17, 0x45, 0x01, 0x03, 0x05,
                        0x07, 0x9E, 0x09, 0xC9, 0x53, 0x00, 0x11, 0xDB});
        else if (i == 11)   // slot 12 holds a record numbered 40
            f += bytes({40, 0x06, 0x23, 0x00, 0x00, 0x01, 0x30, 0x02, 0x04, 0x07,
                        0x27, 0x24, 0x00, 0x5A, 0x74, 0x00, 0x61, 0x7A});
        else
            f += bytes({i + 1, 8, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    f += "trailing bytes";
    writeFile(file, f);

    const Loaded b = loadTable(file);
    EXPECT_EQ(b.damaged, 0);
    EXPECT_EQ(b.table[2], example3());
    Record r12 = example12();
    // The load goes by position and does not renumber: the record stays at index 11 and keeps its
    // 40. The checksum still fits because it covers the controller bytes, not the slot number.
    r12[sno] = 40;
    EXPECT_EQ(b.table[11], r12);
    EXPECT_EQ(b.table[49], blankSlot(50));
}

TEST_F(ProgramFile, TheSaveKeepsTheModeAndWritesThroughASymbolicLink)
{
    fs::create_directory(dir / "valodi");
    const std::string target = dir / "valodi/programok.dat";
    ASSERT_EQ(saveTable(target, emptySlotTable()), saveOk);
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    // The link's target is relative, so it resolves from the folder that holds the link, not from
    // the working directory.
    fs::create_symlink("valodi/programok.dat", file);

    ASSERT_EQ(saveTable(file, exampleTable()), saveOk);
    // Renaming a new file onto the link's own name would turn the link into a plain file and leave
    // the target with its old content.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), "valodi/programok.dat");
    EXPECT_EQ(loadTable(target).table, exampleTable());
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(folderEntries(dir / "valodi"), std::vector<std::string>{"programok.dat"});

    // A link whose target does not exist yet gets it made.
    fs::remove(target);
    ASSERT_EQ(saveTable(file, exampleTable()), saveOk);
    EXPECT_EQ(readFile(target).size(), 910u);
    // umask() returns the old mask only while setting a new one, so it is set to 0 and put back at
    // once. With a mask of 022 the new file's mode is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
}

// A tiny tmpfs of its own, for a full disk and a read-only folder. Mounting
// needs root; elsewhere the tests skip.
struct SmallDisk : ProgramFile {
    std::string mnt = dir / "kicsi";
    bool mounted = false;

    void SetUp() override
    {
        fs::create_directory(mnt);
        // The 8k limit lets a few writes fill the disk. A skip here leaves mounted false; the test
        // body does not run, but TearDown still does.
        if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=8k,mode=0755") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override
    {
        // MNT_DETACH takes the mount out of the folder tree even if something on it is still in
        // use. TearDown runs before the fixture's members, dir among them, are destroyed.
        if (mounted)
            umount2(mnt.c_str(), MNT_DETACH);
    }

    // Takes every free block: writes until the disk says it is full.
    void fill()
    {
        const int fd = open((mnt + "/toltelek").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        char block[512] = {};
        // The loop ends at the first write that stores nothing; the errno check then makes sure
        // that it was lack of space and no other error.
        while (write(fd, block, sizeof block) > 0) {
        }
        ASSERT_EQ(errno, ENOSPC);
        close(fd);
    }
};

TEST_F(SmallDisk, AFullDiskLeavesTheOldFileWholeAndNoTemporaryFile)
{
    const std::string f = mnt + "/ora.dat";
    ASSERT_EQ(saveTable(f, emptySlotTable()), saveOk);
    const std::string old = readFile(f);
    fill();

    // The name can still be created on the full disk but its data has no room, hence
    // saveNotWritten. The old bytes survive only if the save has not touched ora.dat before its
    // new data is complete.
    EXPECT_EQ(saveTable(f, exampleTable()), saveNotWritten);
    EXPECT_EQ(readFile(f), old);
    EXPECT_EQ(folderEntries(mnt), (std::vector<std::string>{"ora.dat", "toltelek"}));
}

TEST_F(SmallDisk, AReadOnlyFolderCannotBeOpenedAndTheOldFileStays)
{
    const std::string f = mnt + "/ora.dat";
    ASSERT_EQ(saveTable(f, emptySlotTable()), saveOk);
    const std::string old = readFile(f);
    ASSERT_EQ(mount("tmpfs", mnt.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);

    EXPECT_EQ(saveTable(f, exampleTable()), saveNotOpened);
    EXPECT_EQ(readFile(f), old);
    EXPECT_EQ(loadTable(f).table, emptySlotTable());   // it still loads
}

TEST_F(ProgramFile, AFolderThatTakesNoNewFileIsWrittenInPlace)
{
    ASSERT_EQ(saveTable(file, emptySlotTable()), saveOk);
    // The 100 extra bytes show whether writing in place also shortens the file: without that the
    // size would stay 1010 and not become 910.
    writeFile(file, readFile(file) + std::string(100, 'x'));   // longer than it should be
    struct stat before;
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    {
        // The inner block ends the closing of the folder before the file is removed further down,
        // since removing a name also changes the folder.
        ClosedFolder closed(dir.path.string());
        if (!closed.closed)
            GTEST_SKIP() << "cannot make a folder immutable here";
        // Proves that the folder really refuses new files, so that the save below has to take the
        // in-place way.
        ASSERT_LT(open((dir / "probe").c_str(), O_WRONLY | O_CREAT, 0644), 0);

        ASSERT_EQ(saveTable(file, exampleTable()), saveOk);
    }
    struct stat after;
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    // The same inode number means that the existing file was overwritten, not replaced by a
    // renamed one.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, 910);
    EXPECT_EQ(loadTable(file).table, exampleTable());
    EXPECT_EQ(folderEntries(dir.path), std::vector<std::string>{"ora.dat"});

    // No ora.dat and no room for one: the open fails.
    fs::remove(file);
    ClosedFolder closed(dir.path.string());
    EXPECT_EQ(saveTable(file, exampleTable()), saveNotOpened);
}

TEST_F(SmallDisk, AWriteInPlaceThatFailsIsReported)
{
    const std::string f = mnt + "/ora.dat";
    // An empty file takes up no data block, so fill() can use up all the space and the later write
    // in place finds none.
    writeFile(f, "");
    fill();
    ClosedFolder closed(mnt);
    if (!closed.closed)
        GTEST_SKIP() << "this tmpfs takes no immutable flag";
    EXPECT_EQ(saveTable(f, exampleTable()), saveNotWritten);
}

} // namespace

namespace {

// saveTable in a child process that may write files of at most `limit` bytes.
int saveUnderFileSizeLimit(const std::string &p, const SlotTable &t, rlim_t limit)
{
    // The limit holds for a whole process, so it is set in a child; the test process must stay
    // able to write its own files afterwards.
    return runUnderFileSizeLimit(limit, [&] { return saveTable(p, t); });
}

TEST_F(ProgramFile, AFileSizeLimitFailsTheSaveAndLeavesTheOldFileWhole)
{
    ASSERT_EQ(saveTable(file, emptySlotTable()), saveOk);
    const std::string old = readFile(file);
    // Nothing may be written, or the file would be cut off inside record 28.
    for (rlim_t limit : {rlim_t(0), rlim_t(512)}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        EXPECT_EQ(saveUnderFileSizeLimit(file, exampleTable(), limit), saveNotWritten);
        EXPECT_EQ(readFile(file), old);
        EXPECT_EQ(folderEntries(dir.path), std::vector<std::string>{"ora.dat"});
    }
    // A limit of exactly the file's size is enough, so the check must not refuse equality.
    EXPECT_EQ(saveUnderFileSizeLimit(file, exampleTable(), programFileSize), saveOk);
    EXPECT_EQ(loadTable(file).table, exampleTable());
}

TEST_F(ProgramFile, AnOverwriteInPlaceIsNotBegunUnderAFileSizeLimit)
{
    ASSERT_EQ(saveTable(file, emptySlotTable()), saveOk);
    const std::string old = readFile(file);
    ClosedFolder closed(dir.path.string());
    if (!closed.closed)
        GTEST_SKIP() << "cannot make a folder immutable here";
    // Overwriting in place has no second copy to fall back on, so the limit must be found out
    // before the old file is shortened or written to.
    EXPECT_EQ(saveUnderFileSizeLimit(file, exampleTable(), 512), saveNotWritten);
    EXPECT_EQ(readFile(file), old);
    EXPECT_EQ(saveUnderFileSizeLimit(file, exampleTable(), programFileSize), saveOk);
}

} // namespace
