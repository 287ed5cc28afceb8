// What counts as saved: the programs are unsaved when they differ in any
// byte from what this run last saved to ora.dat or loaded from it, and a
// save keeps the ora.dat it replaces when that holds other programs.
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "data/program_file.h"
#include "data/record.h"
#include "data/recovery_file.h"
#include "data/saved_programs.h"
#include "file_contents.h"
#include "local_moment.h"
#include "program_records.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

// The remembered programs outlive a test, so each case first sets them with rememberSavedPrograms
// instead of relying on what an earlier one left.
TEST(SavedPrograms, UnsavedMeansAnyByteOtherThanTheFileWasLastKnownToHold)
{
    SlotTable t = emptySlotTable();
    rememberSavedPrograms(slotRows(t));
    EXPECT_FALSE(programsUnsaved(slotRows(t)));
    t[2] = example3();
    EXPECT_TRUE(programsUnsaved(slotRows(t)));
    rememberSavedPrograms(slotRows(t));   // saved
    EXPECT_FALSE(programsUnsaved(slotRows(t)));
    // Slot 41 holds no program, yet a changed bit in it counts: the raw bytes are compared, not
    // what they mean.
    t[40][rec::scrc] ^= 0x80;         // one bit of the controller bytes
    EXPECT_TRUE(programsUnsaved(slotRows(t)));

    // A load takes the accepted slots; a damaged one keeps its edit unsaved.
    SlotTable file = emptySlotTable();
    rememberSavedPrograms(slotRows(file));
    SlotTable memory = file;
    memory[6] = example7();
    memory[19] = example20();
    // Slots are numbered from 0 here. After index 19 is remembered, index 6 still differs from the
    // saved copy, so the whole table counts as unsaved until that one is remembered too.
    rememberSavedSlot(19, memory[19].data());
    EXPECT_TRUE(programsUnsaved(slotRows(memory)));
    rememberSavedSlot(6, memory[6].data());
    EXPECT_FALSE(programsUnsaved(slotRows(memory)));
    rememberSavedSlot(programCount, example3().data());   // out of range: ignored
    rememberSavedSlot(-1, example3().data());
    EXPECT_FALSE(programsUnsaved(slotRows(memory)));
}

namespace {

// The length is passed explicitly because the image is binary, and a zero byte would otherwise end
// the string early.
std::string imageOf(const SlotTable &t)
{
    unsigned char image[programFileSize];
    programFileImage(image, slotRows(t));
    return std::string(reinterpret_cast<char *>(image), sizeof image);
}

} // namespace

// Which ora.dat a save keeps before replacing it: the one whose programs are
// not what this run last loaded or saved (before either, any program at all).
TEST(SavedPrograms, ASaveKeepsTheFileItReplacesWhenItHoldsOtherPrograms)
{
    SlotTable withPrograms = emptySlotTable();
    withPrograms[2] = example3();
    withPrograms[19] = example20();
    const std::string programs = imageOf(withPrograms);
    std::string damaged = imageOf(emptySlotTable());
    // The file has a 10-byte header and then 18 bytes for each record, so this is byte 10 + 108 +
    // 17 = 135, the last one of the seventh record. A record that no longer checks cannot be taken
    // for an empty slot, so the file is kept.
    damaged[10 + 6 * 18 + 17] ^= 1;
    std::string otherHeader = programs;
    // Neither a different header byte nor bytes after the last record make the programs different;
    // only the records are compared.
    otherHeader[3] = 7;
    otherHeader += "trailing bytes";

    // What was remembered, what the file holds, and whether it must be kept. The short files end
    // after 10 + 5 * 18 = 100 bytes, that is after slot 5, and slots beyond the end count as
    // empty. That equals a saved empty table, but not withPrograms, whose slot 20 is lost although
    // slot 3 still matches.
    struct Case {
        const char *what;
        SlotTable saved;
        std::optional<std::string> file;   // none: no ora.dat
        bool kept;
    } cases[] = {
        {"no file", emptySlotTable(), std::nullopt, false},
        {"empty slots, before any load", emptySlotTable(), imageOf(emptySlotTable()), false},
        {"programs, before any load", emptySlotTable(), programs, true},
        {"the programs last saved", withPrograms, programs, false},
        {"the same programs, another header and more bytes", withPrograms, otherHeader, false},
        {"programs other than the ones saved", withPrograms, imageOf(emptySlotTable()), true},
        {"a damaged record", emptySlotTable(), damaged, true},
        {"cut short where only empty slots were", emptySlotTable(), imageOf(emptySlotTable()).substr(0, 10 + 5 * 18),
         false},
        {"cut short where a program was saved", withPrograms, programs.substr(0, 10 + 5 * 18), true},
        {"an empty file, before any load", emptySlotTable(), std::string(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that no ora.dat or kept copy carries over from the one
        // before.
        TempFolder tmp;
        const std::string folder = tmp / "state/ora";
        const std::string path = tmp / "ora.dat";
        if (c.file)
            writeFile(path, *c.file);
        rememberSavedPrograms(slotRows(c.saved));
        // The notes pile up over the whole run, so only the growth since this point can be
        // checked.
        const std::size_t notes = replacedFileNotes().size();
        const ReplacedFile r = keepReplacedFile(path.c_str(), folder, localMoment());
        EXPECT_EQ(r.outcome, c.kept ? ReplacedFile::kept : ReplacedFile::nothingToKeep);
        // With nothing to keep, not even the folder may be created, and no note is added.
        if (!c.kept) {
            EXPECT_FALSE(fs::exists(folder));
            EXPECT_EQ(replacedFileNotes().size(), notes);
            continue;
        }
        EXPECT_EQ(r.path, folder + "/ora-2026-12-26T14-03-05-replaced.dat");
        EXPECT_EQ(readFile(r.path), *c.file);   // byte for byte
        struct stat st;
        ASSERT_EQ(::stat(r.path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        // Keeping makes a copy and leaves ora.dat in place; replacing it is left to the save that
        // follows.
        EXPECT_EQ(readFile(path), *c.file);
        ASSERT_EQ(replacedFileNotes().size(), notes + 1);
        EXPECT_EQ(replacedFileNotes().back().path, r.path);
    }

    // A file the save refuses anyway (read-only, for root too) is not replaced: nothing to keep.
    TempFolder tmp;
    const std::string path = tmp / "ora.dat";
    writeFile(path, programs);
    ::chmod(path.c_str(), 0444);
    // By content this file would be kept, as it holds programs and only empty slots are
    // remembered. The result therefore comes from its mode alone.
    rememberSavedPrograms(slotRows(emptySlotTable()));
    EXPECT_EQ(keepReplacedFile(path.c_str(), tmp / "ora", localMoment()).outcome, ReplacedFile::nothingToKeep);
    EXPECT_FALSE(fs::exists(tmp / "ora"));
}

TEST(SavedPrograms, OnlyTheNewestTwentyReplacedFilesStayBesideTheRecoveryFiles)
{
    TempFolder tmp;
    const std::string folder = tmp / "ora";
    fs::create_directory(folder);
    std::tm t{};
    const std::time_t at = localMoment(30);
    localtime_r(&at, &t);
    // With the new file there are 23 replaced ones, so numbers 1 to 3 go and 4 becomes the oldest.
    // The new one is from a later second and sorts last.
    for (int n = 1; n <= 22; ++n)
        writeFile(folder + "/" + replacedFileName(t, n), "old");
    // Recovery files of the same second share the folder but are counted apart: all three stay,
    // though both kinds together exceed 20.
    for (int n = 1; n <= 3; ++n)
        writeFile(folder + "/" + recoveryFileName(t, n), "unsaved");
    const std::string path = tmp / "ora.dat";
    SlotTable t3 = emptySlotTable();
    t3[2] = example3();
    writeFile(path, imageOf(t3));
    rememberSavedPrograms(slotRows(emptySlotTable()));

    const ReplacedFile r = keepReplacedFile(path.c_str(), folder, localMoment(40));
    ASSERT_EQ(r.outcome, ReplacedFile::kept);
    std::vector<std::string> replaced, recovery;
    for (const std::string &n : folderEntries(folder)) {
        if (isReplacedFileName(n))
            replaced.push_back(n);
        else if (isRecoveryFileName(n))
            recovery.push_back(n);
    }
    ASSERT_EQ(replaced.size(), 20u);
    EXPECT_EQ(replaced.front(), replacedFileName(t, 4));
    EXPECT_EQ(replaced.back(), fs::path(r.path).filename());
    EXPECT_EQ(recovery.size(), 3u);
}

// What cannot be kept refuses the save: it is noted, and nothing is left.
TEST(SavedPrograms, AReplacedFileThatCannotBeKeptSaysWhy)
{
    TempFolder tmp;
    const std::string path = tmp / "ora.dat";
    SlotTable t3 = emptySlotTable();
    t3[2] = example3();
    writeFile(path, imageOf(t3));
    rememberSavedPrograms(slotRows(emptySlotTable()));

    // A plain file in the parent's place makes the folder impossible. The result then names that
    // folder, and the failure is noted just as a success is.
    writeFile(tmp / "file", "x");
    ReplacedFile r = keepReplacedFile(path.c_str(), tmp / "file/ora", localMoment());
    EXPECT_EQ(r.outcome, ReplacedFile::notKept);
    EXPECT_EQ(r.error, ENOTDIR);
    EXPECT_EQ(r.path, tmp / "file/ora");
    EXPECT_EQ(replacedFileNotes().back().path, r.path);

    r = keepReplacedFile(path.c_str(), "", localMoment());
    EXPECT_EQ(r.outcome, ReplacedFile::notKept);
    EXPECT_EQ(r.path, "");

    // 2 << 20 is 2,097,152 bytes, far above the 10 + 50 * 18 = 910 of a full program file. It is
    // refused for its size before the folder is made.
    writeFile(tmp / "big.dat", std::string(2 << 20, '\0'));
    r = keepReplacedFile((tmp / "big.dat").c_str(), tmp / "ora", localMoment());
    EXPECT_EQ(r.outcome, ReplacedFile::notKept);
    EXPECT_EQ(r.error, EFBIG);
    EXPECT_FALSE(fs::exists(tmp / "ora"));

    ::chmod(path.c_str(), 0200);
    // Mode 0200 still allows writing, so unlike the read-only file above this one would be
    // replaced and has to be read first. Root can read it regardless, so the case stands last,
    // where skipping loses nothing else.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads a file without read permission";
    r = keepReplacedFile(path.c_str(), tmp / "ora", localMoment());
    EXPECT_EQ(r.outcome, ReplacedFile::notKept);
    EXPECT_EQ(r.error, EACCES);
    // Here the path is the unreadable file itself, not the folder as in the first failure.
    EXPECT_EQ(r.path, path);
    EXPECT_FALSE(fs::exists(tmp / "ora"));
}
