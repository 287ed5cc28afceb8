// The recovery file: where it goes, its name, what it holds and with which
// permissions, that it never replaces another, and that only the newest 20
// of its kind stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "closed_folder.h"
#include "data/program_file.h"
#include "data/recovery_file.h"
#include "file_contents.h"
#include "local_moment.h"
#include "program_records.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The name is built from local time, so it matches what writeRecoveryFile gives for the same
// moment. Number 1 stands for the first file of a second and adds no suffix.
std::string nameAt(std::time_t when)
{
    std::tm t{};
    localtime_r(&when, &t);
    return recoveryFileName(t, 1);
}

// lstat does not follow a link, so a symbolic link in the file's place would show its own mode.
// The mask drops the file type but keeps the setuid, setgid and sticky bits, so a stray one of
// those also fails a comparison with 0700 or 0600.
mode_t modeOf(const std::string &path)
{
    struct stat st;
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

} // namespace

TEST(RecoveryFile, TheFolderIsTheAbsoluteStateHomeElseUnderHome)
{
    struct Case {
        const char *xdg, *home, *want;
    };
    // An absolute state home wins even without a home. An empty, relative or unset one falls back
    // to the home folder, whose trailing slash must not be doubled. When neither is absolute the
    // result is empty, which writeRecoveryFile has to refuse.
    const Case cases[] = {
        {"/st", "/home/u", "/st/ora"},
        {"relative/st", "/home/u", "/home/u/.local/state/ora"},   // a relative one is ignored
        {"", "/home/u", "/home/u/.local/state/ora"},
        {nullptr, "/home/u/", "/home/u/.local/state/ora"},
        {nullptr, "/", "/.local/state/ora"},
        {"/st", nullptr, "/st/ora"},
        {nullptr, nullptr, ""},
        {"", "", ""},
        {"st", "home/u", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(recoveryFolder(c.xdg, c.home), c.want)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(RecoveryFile, NamesSortAsWrittenAndOnlyOursCount)
{
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 11 has to come out as 12 in the
    // name.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 6;
    t.tm_hour = 4;
    t.tm_min = 3;
    t.tm_sec = 9;
    EXPECT_EQ(recoveryFileName(t, 1), "ora-2026-12-06T04-03-09.dat");
    EXPECT_EQ(recoveryFileName(t, 2), "ora-2026-12-06T04-03-09_02.dat");
    // Twelve names in one second cross from one digit to two, so only the zero padding keeps _02
    // before _10. The name without a suffix comes first because '.' sorts before '_'.
    std::vector<std::string> written;
    for (int n = 1; n <= 12; ++n)
        written.push_back(recoveryFileName(t, n));
    // The next second has to sort after every numbered name of the one before: 09_12 stays below
    // 10 at the tens digit of the seconds.
    t.tm_sec = 10;
    written.push_back(recoveryFileName(t, 1));
    std::vector<std::string> sorted = written;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, written);
    for (const std::string &n : written)
        EXPECT_TRUE(isRecoveryFileName(n)) << n;

    // Near misses, such as a letter among the digits, a one-digit suffix, a hyphen before the
    // number, or extra characters at either end. The whole name has to match, as a loose match
    // would let pruning delete someone else's file.
    for (const char *other : {"ora.dat", "ora-2026-12-06T04-03-09.da", "ora-2026-12-06 04-03-09.dat",
                              "ora-2026-12-06T04-03-0x.dat", "ora-2026-12-06T04-03-09_2.dat",
                              "ora-2026-12-06T04-03-09-02.dat", "xora-2026-12-06T04-03-09.dat",
                              "ora-2026-12-06T04-03-09.dat~", ".ora-abcdef.part", ""})
        EXPECT_FALSE(isRecoveryFileName(other)) << other;
}

TEST(RecoveryFile, WritesTheProgramFileInNewFoldersForTheOwnerAlone)
{
    TempFolder tmp;
    // A umask can only take permissions away, so a strict one would hide a writer that asks for
    // too many.
    const mode_t mask = umask(0);   // the modes must not depend on it
    SlotTable t = emptySlotTable();
    // Tables are indexed from 0, so the program of slot 3 goes to index 2.
    t[2] = example3();
    t[11] = example12();
    // Neither parent exists yet, so the writer has to create three levels, and each is checked for
    // mode 0700.
    const std::string folder = tmp / "state/deeper/ora";
    const RecoveryResult r = writeRecoveryFile(folder, slotRows(t), localMoment());
    // The mask belongs to the whole process. It is put back before the ASSERT, which leaves the
    // test on failure and would otherwise pass the zero mask on to later tests.
    umask(mask);
    ASSERT_TRUE(r.ok) << std::strerror(r.error);
    EXPECT_EQ(r.path, folder + "/ora-2026-12-26T14-03-05.dat");
    for (const char *f : {"state", "state/deeper", "state/deeper/ora"})
        EXPECT_EQ(modeOf(tmp / f), 0700u) << f;
    EXPECT_EQ(modeOf(r.path), 0600u);
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"ora-2026-12-26T14-03-05.dat"});   // no temporary left

    // The content is checked twice: byte for byte against the encoder's image, then by loading it
    // with the ordinary loader, which must return 0 and give back the same table.
    unsigned char want[programFileSize];
    programFileImage(want, slotRows(t));
    EXPECT_EQ(readFile(r.path), std::string(reinterpret_cast<char *>(want), sizeof want));
    SlotTable back = emptySlotTable();
    bool accepted[programCount];
    EXPECT_EQ(loadProgramFile(r.path.c_str(), reinterpret_cast<unsigned char(*)[recordLength]>(back.data()),
                              accepted),
              0);
    EXPECT_EQ(back, t);
}

TEST(RecoveryFile, AnExistingFolderKeepsItsModeAndQuitsInOneSecondGetTheirOwnNames)
{
    TempFolder tmp;
    const std::string folder = tmp / "ora";
    // The mode from create_directory depends on the umask, so chmod sets it exactly. 0750 differs
    // from the 0700 of a folder the writer makes, which would reveal a changed mode.
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0750);
    SlotTable a = emptySlotTable(), b = emptySlotTable();
    a[2] = example3();
    b[8] = example9();
    // Both calls get the same moment and so want the same name; the second has to move on to _02.
    // The tables differ, so an overwritten first file would show in its content.
    const RecoveryResult first = writeRecoveryFile(folder, slotRows(a), localMoment());
    const RecoveryResult second = writeRecoveryFile(folder, slotRows(b), localMoment());
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_EQ(modeOf(folder), 0750u);
    EXPECT_EQ(fs::path(second.path).filename(), "ora-2026-12-26T14-03-05_02.dat");
    unsigned char imageA[programFileSize], imageB[programFileSize];
    programFileImage(imageA, slotRows(a));
    programFileImage(imageB, slotRows(b));
    EXPECT_EQ(readFile(first.path), std::string(reinterpret_cast<char *>(imageA), sizeof imageA));
    EXPECT_EQ(readFile(second.path), std::string(reinterpret_cast<char *>(imageB), sizeof imageB));
}

TEST(RecoveryFile, OnlyTheNewestTwentyOfOursStayAndNothingElseIsTouched)
{
    TempFolder tmp;
    const std::string folder = tmp / "ora";
    fs::create_directory(folder);
    // 24 older ones, written in an order other than their names'.
    for (int i = 23; i >= 0; --i)
        writeFile(folder + "/" + nameAt(localMoment(i)), "old");
    // Names of ours that are no plain file, and other files.
    writeFile(tmp / "outside.dat", "target");
    // The link and the folder bear the oldest names of all, so pruning by name alone would remove
    // them first. The link's target is read at the end to show that it was not touched through the
    // link.
    fs::create_symlink(tmp / "outside.dat", folder + "/ora-2000-01-01T00-00-00.dat");
    fs::create_directory(folder + "/ora-2000-01-01T00-00-01.dat");
    writeFile(folder + "/notes.txt", "mine");
    writeFile(folder + "/ora-2000-01-01T00-00-02.dat.bak", "mine");
    // Temporaries of a write cut short: an old one goes, a recent one stays.
    writeFile(folder + "/.ora-aaaaaa.part", "");
    writeFile(folder + "/.ora-bbbbbb.part", "");
    // The two temporaries differ only in age, so it is the age that decides which one goes.
    fs::last_write_time(folder + "/.ora-aaaaaa.part", fs::file_time_type::clock::now() - std::chrono::hours(2));

    const RecoveryResult r = writeRecoveryFile(folder, slotRows(emptySlotTable()), localMoment(0, 30));
    ASSERT_TRUE(r.ok);
    std::vector<std::string> ours, others;
    // symlink_status looks at the link itself. Following it would find the plain file outside and
    // count the link among ours.
    for (const std::string &n : folderEntries(folder))
        (isRecoveryFileName(n) && fs::is_regular_file(fs::symlink_status(folder + "/" + n)) ? ours : others)
            .push_back(n);
    // With the new file there are 25, so five go: those for i = 0 to 4. The names decide and not
    // the time of writing, since i = 23 was written first and still stays.
    ASSERT_EQ(ours.size(), 20u);
    EXPECT_EQ(ours.back(), "ora-2026-12-26T14-30-00.dat");
    EXPECT_EQ(ours.front(), nameAt(localMoment(5)));   // the sixth oldest of the 24 went last
    EXPECT_EQ(others, (std::vector<std::string>{".ora-bbbbbb.part", "notes.txt", "ora-2000-01-01T00-00-00.dat",
                                                "ora-2000-01-01T00-00-01.dat", "ora-2000-01-01T00-00-02.dat.bak"}));
    EXPECT_EQ(readFile(tmp / "outside.dat"), "target");
}

TEST(RecoveryFile, AFolderThatCannotBeMadeOrWrittenSaysWhyAndLeavesNothing)
{
    TempFolder tmp;
    // A plain file stands where a parent folder is needed, hence ENOTDIR. On this failure the path
    // in the result is the folder, as there is no file to name.
    writeFile(tmp / "file", "x");
    RecoveryResult r = writeRecoveryFile(tmp / "file/ora", slotRows(emptySlotTable()), localMoment());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, ENOTDIR);
    EXPECT_EQ(r.path, tmp / "file/ora");

    // An empty folder is what recoveryFolder returns when it finds no usable place.
    r = writeRecoveryFile("", slotRows(emptySlotTable()), localMoment());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error, 0);

    const std::string folder = tmp / "ora";
    fs::create_directory(folder);
    ClosedFolder closed(folder);
    // Where the folder stays writable the write would succeed, so the rest is skipped; the checks
    // above have already run.
    if (!closed.closed)
        GTEST_SKIP() << "cannot close a folder here";
    r = writeRecoveryFile(folder, slotRows(emptySlotTable()), localMoment());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error, 0);
    EXPECT_TRUE(folderEntries(folder).empty());
}
