// The operating-system chores every save and load goes through: whole
// reads and writes on descriptors, and the atomic replacement of a file
// (links, mode and owner, a folder that takes no new file, a file-size
// limit, what killed saves leave behind, saves side by side).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "child_process.h"
#include "closed_folder.h"
#include "os/descriptor_io.h"
#include "os/replace_file.h"
#include "file_contents.h"
#include "temp_folder.h"
#include "under_valgrind.h"

namespace fs = std::filesystem;
using os::ReplaceStatus;

namespace {

// A failed stat is reported with its path and leaves the result zeroed, so the caller's own checks
// then compare against zeros.
struct stat statOf(const std::string &p)
{
    struct stat st{};
    EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
    return st;
}

// Byte i is i * 7 + i / 251 cut to a char. The first part alone repeats every 256 bytes; the
// second shifts it, so byte 0 is 0 but byte 256 is 1793 mod 256 = 1. A block that is lost, doubled
// or swapped therefore shows in a comparison.
std::string pattern(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = char(i * 7 + i / 251);
    return s;
}

// A timer signal without SA_RESTART every 100 µs while it lives, so that
// blocking reads and writes come back short or interrupted.
struct Interruptions {
    // The SIGALRM handling found at the start, which the destructor puts back.
    struct sigaction old{};
    Interruptions()
    {
        struct sigaction sa{};
        // An empty handler is enough to interrupt a call; with the default action the first
        // SIGALRM would end the process.
        sa.sa_handler = [](int) {};
        sigaction(SIGALRM, &sa, &old);
        // Under valgrind a signal every 100 µs leaves no time for the transfer.
        const suseconds_t us = underValgrind() ? 10000 : 100;
        // The first value is the repeat interval, the second the time to the first signal; a zero
        // there would leave the timer off.
        const itimerval every{{0, us}, {0, us}};
        setitimer(ITIMER_REAL, &every, nullptr);
    }
    ~Interruptions()
    {
        // The timer stops before the old handler returns. The other way round, a late signal could
        // meet the default action and kill the test.
        const itimerval off{};
        setitimer(ITIMER_REAL, &off, nullptr);
        sigaction(SIGALRM, &old, nullptr);
    }
};

TEST(DescriptorIo, WholeTransfersThroughAPipeUnderSignals)
{
    // 4 MiB through a pipe of 64 KiB: the writer blocks again and again, the
    // reader gets it in pieces, and the timer cuts into both.
    const std::string data = pattern(4 << 20);
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        close(p[0]);
        // A child does not inherit its parent's interval timer, so each side of the pipe starts
        // its own.
        Interruptions signals;
        // _exit ends the child here, so it neither runs on into the parent's checks nor reports
        // test results of its own.
        _exit(os::writeAll(p[1], data.data(), data.size()) ? 0 : 1);
    }
    // A pipe ends for its reader only when every write end is closed. With this copy left open, a
    // read past the last byte would wait forever.
    close(p[1]);
    std::string got;
    os::ReadResult r;
    {
        Interruptions signals;
        // The limit is exactly the amount sent, so overLimit also tells whether a single byte too
        // many arrived.
        r = os::readAll(p[0], got, data.size());
    }
    close(p[0]);
    EXPECT_EQ(waitExit(writer), 0);
    EXPECT_EQ(r.error, 0);
    EXPECT_FALSE(r.overLimit);
    EXPECT_EQ(r.size, data.size());
    // Compared inside EXPECT_TRUE, so a mismatch does not print two strings of 4 MiB.
    EXPECT_TRUE(got == data);
}

TEST(DescriptorIo, ReadAllStopsAtItsBoundAndKeepsWhatCameBeforeAnError)
{
    TempFolder dir;
    const std::string file = dir / "f";
    writeFile(file, pattern(100));
    struct Case {
        std::size_t limit;
        std::size_t size;
        bool overLimit;
    };
    // The file holds 100 bytes. A limit of 99 leaves one unread and counts as over, 100 fits
    // exactly, 101 stops at the file's end, and 0 is over because there is content at all.
    for (const Case c : {Case{99, 99, true}, Case{100, 100, false}, Case{101, 100, false}, Case{0, 0, true}}) {
        SCOPED_TRACE(c.limit);
        const int fd = open(file.c_str(), O_RDONLY);
        // Text already in the string has to survive and does not count towards the limit: with
        // limit 100 the string ends up 105 bytes long.
        std::string text = "kept:";
        const os::ReadResult r = os::readAll(fd, text, c.limit);
        close(fd);
        EXPECT_EQ(r.size, c.size);
        EXPECT_EQ(r.overLimit, c.overLimit);
        EXPECT_EQ(text, "kept:" + pattern(100).substr(0, c.size));

        // One byte more than the file, so the largest limit, 101, still fits in the buffer.
        unsigned char buffer[101];
        const int again = open(file.c_str(), O_RDONLY);
        EXPECT_EQ(os::readAll(again, buffer, std::min<std::size_t>(c.limit, sizeof buffer)).size, c.size);
        close(again);
    }
    // A descriptor that cannot be read: the error, nothing read.
    const int fd = open(file.c_str(), O_WRONLY);
    char buffer[10];
    const os::ReadResult r = os::readAll(fd, buffer, sizeof buffer);
    EXPECT_EQ(r.size, 0u);
    EXPECT_EQ(r.error, EBADF);
    // writeAll returns only success or failure and leaves the reason in errno, while readAll
    // carries it in its result. errno is looked at before close can change it.
    EXPECT_FALSE(os::writeAll(-1, "x", 1));
    EXPECT_EQ(errno, EBADF);
    close(fd);
}

struct ReplaceFile : ::testing::Test {
    // Declared before file, whose initialiser uses it. Each test gets a fixture of its own and so
    // a fresh folder.
    TempFolder dir;
    std::string file = dir / "ora.dat";

    os::ReplaceResult save(const std::string &path, const std::string &bytes)
    {
        return os::replaceFile(path, bytes);
    }
};

TEST_F(ReplaceFile, ReplacesWholeThroughLinksAndMakesTheTargetOfADanglingOne)
{
    fs::create_directories(dir / "real/deeper");
    struct Case {
        const char *what;
        // A relative target counts from the folder of the link that holds it. In the chain,
        // ora.dat leads to real/hop, and deeper/prog.dat is then looked up from real, giving
        // real/deeper/prog.dat.
        std::vector<std::pair<std::string, std::string>> links;   // name, points to
        std::string target;                                       // the file written
        bool targetExists;
    };
    const std::vector<Case> cases = {
        {"a plain file", {}, "ora.dat", true},
        {"a plain file made", {}, "ora.dat", false},
        {"a link into another folder", {{"ora.dat", "real/prog.dat"}}, "real/prog.dat", true},
        {"a chain, relative to each link's folder",
         {{"ora.dat", "real/hop"}, {"real/hop", "deeper/prog.dat"}}, "real/deeper/prog.dat", true},
        {"an absolute link", {{"ora.dat", dir / "real/prog.dat"}}, "real/prog.dat", true},
        {"a dangling link", {{"ora.dat", "real/prog.dat"}}, "real/prog.dat", false},
        {"a dangling chain", {{"ora.dat", "real/hop"}, {"real/hop", "deeper/new.dat"}}, "real/deeper/new.dat",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto &[name, to] : c.links)
            fs::create_symlink(to, dir / name);
        // Without this file the links dangle and the save has to create their target. The old text
        // is longer than the new, so a tail left behind would show.
        if (c.targetExists)
            writeFile(dir / c.target, "the old content, longer than the new");

        const os::ReplaceResult r = save(file, "new");
        EXPECT_EQ(r.status, ReplaceStatus::replaced);
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(readFile(dir / c.target), "new");
        for (const auto &[name, to] : c.links)
            EXPECT_EQ(fs::read_symlink(dir / name), to) << "the link stays";
        // Nothing left beside the file, in any folder.
        for (const auto &e : fs::recursive_directory_iterator(dir.path))
            EXPECT_EQ(e.path().filename().string().find(".save-"), std::string::npos) << e.path();

        // Removing a symlink removes the link, not what it points to, so the target goes
        // separately. The next case then starts with just the empty folders.
        for (const auto &[name, to] : c.links)
            fs::remove(dir / name);
        fs::remove(dir / c.target);
    }
}

TEST_F(ReplaceFile, KeepsTheModeAndANewFileTakesTheUmask)
{
    // Each mode keeps the owner's write bit, without which the save would be refused. 0200 cannot
    // be read by its owner, and 02755 carries the set-group-ID bit, which a plain 0777 mask would
    // miss.
    for (const mode_t mode : {0600, 0640, 0664, 02755, 0200}) {
        SCOPED_TRACE(mode);
        writeFile(file, "old");
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        ASSERT_TRUE(save(file, "new").ok());
        EXPECT_EQ(statOf(file).st_mode & 07777, mode);
    }
    for (const mode_t mask : {022, 077, 0}) {
        SCOPED_TRACE(mask);
        fs::remove(file);
        // The umask belongs to the whole process, so it is put back before the assertion, which
        // may leave the test. A mask of 022 gives 0666 & ~022 = 0644.
        const mode_t before = umask(mask);
        const bool ok = save(file, "new").ok();
        umask(before);
        ASSERT_TRUE(ok);
        EXPECT_EQ(statOf(file).st_mode & 07777, 0666 & ~mask);
    }
}

TEST_F(ReplaceFile, KeepsTheOwnerAndGroupWhereTheProcessMay)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file away";
    writeFile(file, "old");
    // An owner and group other than root's, since a new file made by root would normally get
    // root's and hide a missing chown.
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(save(file, "new").ok());
    const struct stat st = statOf(file);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(file), "new");
}

TEST_F(ReplaceFile, RefusesWhatIsNoWritableFileAndLeavesItAsItWas)
{
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    // The save follows this link and finds a character device, which is no regular file to
    // replace.
    fs::create_symlink("/dev/null", dir / "device");
    writeFile(dir / "protected", "old");
    // A rename asks for write permission on the folder, not on the file it replaces, and root
    // passes permission checks anyway. The refusal therefore has to come from looking at the mode.
    ASSERT_EQ(chmod((dir / "protected").c_str(), 0444), 0);
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    struct Case {
        std::string path;
        int error;
    };
    const std::vector<Case> cases = {
        {dir / "folder", EISDIR},     {dir / "folder/", EISDIR},
        {dir / "fifo", EINVAL},       {dir / "device", EINVAL},
        {dir / "protected", EACCES},  // whoever saves, root too
        {dir / "loop1", ELOOP},       {dir / "missing/ora.dat", ENOENT},
        {dir / "protected/x", ENOTDIR},
    };
    // Listed before the refused saves, so that a temporary or a newly made file would show as a
    // difference afterwards.
    const auto before = folderEntries(dir.path);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const os::ReplaceResult r = save(c.path, "new");
        EXPECT_EQ(r.status, ReplaceStatus::notOpened);
        EXPECT_EQ(r.error, c.error) << std::strerror(r.error);
    }
    EXPECT_EQ(folderEntries(dir.path), before);
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_EQ(readFile(dir / "protected"), "old");
}

TEST_F(ReplaceFile, AFolderThatTakesNoNewFileHasTheFileWrittenInPlace)
{
    writeFile(file, "an old content longer than the new one");
    writeFile(dir / "protected", "old");
    ASSERT_EQ(chmod((dir / "protected").c_str(), 0444), 0);
    // A rename would put another inode under the name; the same number afterwards shows that the
    // existing file was written.
    const ino_t inode = statOf(file).st_ino;
    ClosedFolder closed(dir.path.string());
    if (!closed.closed)
        GTEST_SKIP() << "cannot close a folder here";
    // Proves that the folder really refuses new files; otherwise the save could take the usual way
    // through a temporary and the test would miss its subject.
    ASSERT_LT(open((dir / "probe").c_str(), O_WRONLY | O_CREAT, 0644), 0);

    EXPECT_TRUE(save(file, "new").ok());
    EXPECT_EQ(readFile(file), "new");
    EXPECT_EQ(statOf(file).st_ino, inode);
    // No file to write over, or one that is write-protected: refused.
    EXPECT_EQ(save(dir / "other.dat", "new").status, ReplaceStatus::notOpened);
    EXPECT_EQ(save(dir / "protected", "new").status, ReplaceStatus::notOpened);
    EXPECT_EQ(readFile(dir / "protected"), "old");
    EXPECT_EQ(folderEntries(dir.path), (std::vector<std::string>{"ora.dat", "protected"}));
}

// replaceFile in a child that may write files of at most `limit` bytes; the
// child's exit status is the status.
int replaceUnderFileSizeLimit(const std::string &path, const std::string &bytes, rlim_t limit)
{
    return runUnderFileSizeLimit(limit, [&] {
        const os::ReplaceResult r = os::replaceFile(path, bytes);
        // Only EFBIG counts as the expected reason. Any other failed write exits with 98, which
        // the caller's comparison with notWritten turns into a test failure.
        return r.status == ReplaceStatus::notWritten && r.error != EFBIG ? 98 : int(r.status);
    });
}

TEST_F(ReplaceFile, AFileSizeLimitFailsTheSaveBeforeAByteIsWritten)
{
    // The limit of 512 lies between the two sizes: a save that simply began writing would get past
    // the old 300 bytes before failing at 512, and the old content would be gone.
    const std::string old = pattern(300), bytes = pattern(1000);
    for (const bool closedFolder : {false, true}) {
        SCOPED_TRACE(closedFolder ? "in place" : "beside it");
        writeFile(file, old);
        // Empty in the first round. In the second it holds the folder closed until the round ends,
        // through all the limits.
        std::optional<ClosedFolder> closed;
        if (closedFolder && !closed.emplace(dir.path.string()).closed)
            GTEST_SKIP() << "cannot close a folder here";
        for (const rlim_t limit : {rlim_t(0), rlim_t(512), rlim_t(999)}) {
            SCOPED_TRACE(limit);
            EXPECT_EQ(replaceUnderFileSizeLimit(file, bytes, limit), int(ReplaceStatus::notWritten));
            EXPECT_TRUE(readFile(file) == old);
            EXPECT_EQ(folderEntries(dir.path), std::vector<std::string>{"ora.dat"});
        }
        // A limit equal to the size is enough: the 1000 bytes fit exactly.
        EXPECT_EQ(replaceUnderFileSizeLimit(file, bytes, 1000), int(ReplaceStatus::replaced));
        EXPECT_TRUE(readFile(file) == bytes);
    }
}

// Holds an exclusive lock on a file in a child process, as a save in
// progress in another program does, until destroyed.
class LockHolder {
public:
    // Returns once the child has answered over the ready pipe, so locked() is settled by then. The
    // release pipe carries no data; closing its write end is the signal to let go.
    explicit LockHolder(const std::string &path)
    {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            // The child's own copy of the write end must go too, or its read below would never see
            // the end of the pipe.
            close(release_[1]);
            const int fd = open(path.c_str(), O_RDWR);
            const char ok = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            if (write(ready[1], &ok, 1) != 1)
                _exit(1);
            char c;
            // Only an interrupted read is repeated. A result of 0 means that the parent closed its
            // end, and leaving the process drops the lock.
            while (read(release_[0], &c, 1) < 0 && errno == EINTR) {
            }
            _exit(0);
        }
        // With this end closed, a child that dies before answering ends the read below with 0
        // bytes, and ok stays 'n'.
        close(ready[1]);
        close(release_[0]);
        char ok = 'n';
        while (read(ready[0], &ok, 1) < 0 && errno == EINTR) {
        }
        close(ready[0]);
        locked_ = ok == 'y';
    }
    ~LockHolder()
    {
        if (pid_ <= 0)
            return;
        // Closing wakes the child, and waiting for it makes sure the lock is gone when the
        // destructor returns.
        close(release_[1]);
        waitExit(pid_);
    }
    bool locked() const { return locked_; }

private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
    bool locked_ = false;
};

// A temporary as a save killed before its rename leaves it.
std::string leftover(const std::string &target, const std::string &content)
{
    // mkstemp writes the name it chose into this string, so the template has to be a writable
    // copy. The file is closed without a lock, as after a killed process.
    std::string name = os::temporaryTemplate(target);
    const int fd = mkstemp(name.data());
    EXPECT_GE(fd, 0);
    EXPECT_TRUE(os::writeAll(fd, content.data(), content.size()));
    close(fd);
    return fs::path(name).filename().string();
}

TEST_F(ReplaceFile, RemovesUnlockedLeftoversOfTheSameFileOnly)
{
    writeFile(file, "old");
    const std::string dead1 = leftover(file, "half"), dead2 = leftover(file, "");
    const std::string running = leftover(file, "in progress");
    const std::string otherFile = leftover(dir / "hom.cfg", "other");
    // Names a save of ora.dat never makes.
    const std::vector<std::string> strangers = {".ora.dat.save-1234567", ".ora.dat.save-", "ora.dat.save-123456",
                                                ".ora.dat.bak-123456"};
    for (const std::string &s : strangers)
        writeFile(dir / s, "mine");
    // Its ending has six characters like the ones mkstemp fills in, so the name passes for a
    // temporary and only its being a folder tells it apart.
    fs::create_directory(dir / ".ora.dat.save-folder");   // no file: left alone
    EXPECT_EQ(std::string(".ora.dat.save-folder").size(), dead1.size());

    // Taken before the save and held to the end of the test, so the cleanup meets a temporary
    // still in use.
    LockHolder lock(dir / running);
    ASSERT_TRUE(lock.locked());
    ASSERT_TRUE(save(file, "new").ok());
    EXPECT_EQ(readFile(file), "new");

    // Everything but dead1 and dead2 is expected to remain.
    std::vector<std::string> want = strangers;
    want.insert(want.end(), {"ora.dat", running, otherFile, ".ora.dat.save-folder"});
    std::sort(want.begin(), want.end());
    EXPECT_EQ(folderEntries(dir.path), want);
    EXPECT_EQ(readFile(dir / running), "in progress");
}

TEST_F(ReplaceFile, SavesSideBySideEachLeaveAWholeFileAndNothingBehind)
{
    // Each save's cleanup meets the others' temporaries while they are made,
    // written and renamed; none may take another's, and a reader sees only
    // whole files.
    const int writers = 3, rounds = 60;
    // Writer 0 writes 2000 times 'a', writer 2 writes 2002 times 'c'. Both length and letter
    // differ, so a cut or mixed file equals none of them.
    const auto content = [](int w) { return std::string(2000 + w, char('a' + w)); };
    // The reader below needs a whole file even before the first save is done.
    writeFile(file, content(0));
    std::vector<pid_t> pids;
    for (int w = 0; w < writers; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (int i = 0; i < rounds; ++i) {
                const os::ReplaceResult r = os::replaceFile(file, content(w));
                // The code lies between 10 and 109, so a failure is never taken for success; error
                // 2 gives 12.
                if (!r.ok())
                    _exit(10 + r.error % 100);
            }
            _exit(0);
        }
        pids.push_back(pid);
    }
    // Read while any writer runs.
    int torn = 0;
    std::vector<int> status;
    while (status.size() < pids.size()) {
        const std::string seen = readFile(file);
        bool whole = false;
        for (int w = 0; w < writers; ++w)
            whole = whole || seen == content(w);
        torn += !whole;
        int st = 0;
        // WNOHANG returns 0 while the writers still run, so the loop goes back to reading. A
        // writer killed by a signal counts as 128 plus the signal's number.
        if (waitpid(-1, &st, WNOHANG) > 0)
            status.push_back(WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st));
    }
    EXPECT_EQ(status, std::vector<int>(pids.size(), 0));
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(folderEntries(dir.path), std::vector<std::string>{"ora.dat"});
}

} // namespace
