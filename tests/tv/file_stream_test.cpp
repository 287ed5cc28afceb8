// File streams on what is not a readable regular file: they report failure,
// never throw and never wait.
#include "file_fixtures.h"
#include "help_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

using namespace helpfix;

namespace {

// A kind of name with no readable regular file behind it; make sets it up inside a folder that
// serves that one case alone.
struct Special {
    const char *what;
    std::string (*make)(const TempFolder &dir);   // returns the name to open
};

const Special specials[] = {
    {"folder", [](const TempFolder &d) { return filefix::makeFolder(d / "f"); }},
    {"device", [](const TempFolder &d) { return filefix::makeDeviceLink(d / "f"); }},
    {"pipe without a writer", [](const TempFolder &d) { return filefix::makeFifo(d / "f"); }},
    {"missing", [](const TempFolder &d) { return d / "f"; }},
};

TEST(FileStream, OnlyARegularFileOpens)
{
    for (const Special &s : specials) {
        TempFolder dir;
        const std::string name = s.make(dir);
        fpstream in(name.c_str(), std::ios::in);
        EXPECT_TRUE(in.bad()) << s.what;
        // A stream that failed to open hands out a zero byte; for the pipe, waiting for data here
        // would hang the test.
        EXPECT_EQ(in.readByte(), 0) << s.what;
        EXPECT_TRUE(in.fail()) << s.what;
        // Opening for output creates a file that does not exist, so the missing name would open
        // and is left out of the write check.
        if (std::string(s.what) != "missing") {
            fpstream out(name.c_str(), std::ios::out);
            EXPECT_TRUE(out.bad()) << s.what;
        }
    }
}

TEST(FileStream, FileWithoutReadPermissionDoesNotOpen)
{
    TempFolder dir;
    writeFile(dir / "locked", "some bytes");
    ASSERT_EQ(chmod((dir / "locked").c_str(), 0), 0);
    // Other users need search permission on the folder to reach the file, so that the refusal
    // comes from the file's own mode 0.
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
    // Root reads it anyway; an ordinary user, which the program runs as, does not.
    int status = filefix::runAsNobody([&] {
        fpstream in((dir / "locked").c_str(), std::ios::in);
        return in.bad() != 0;
    });
    if (status == filefix::cannotDropPrivileges)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(status, 0);
}

TEST(FileStream, ReadThatFailsMidwayEndsTheDataWithoutThrowing)
{
    TempFolder dir;
    const std::string name = dir / "big.bin";
    writeFile(name, std::string(20000, 'x'));
    fpstream in(name.c_str(), std::ios::in);
    char buf[100];
    // This read has to succeed so that the failure strikes a working stream; 19900 bytes then
    // remain, more than the 19000 asked for below.
    in.readBytes(buf, sizeof buf);
    ASSERT_TRUE(in.good());
    // From here on the descriptor refuses to read, as a failing disk would.
    filefix::FailReads failing(name);
    ASSERT_TRUE(failing.armed());
    // The '?' filling makes untouched bytes visible. Only the last 1000 are compared, as earlier
    // ones may come from data buffered before the failure.
    std::string rest(19000, '?');
    EXPECT_NO_THROW(in.readBytes(rest.data(), rest.size()));
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(rest.substr(18000), std::string(1000, '\0'));   // what was not read is zero
}

TEST(FileStream, WritesSeeksAndReadsBackThroughOneBuffer)
{
    TempFolder dir;
    const std::string name = dir / "rw.bin";
    {
        fpstream s(name.c_str(), std::ios::in | std::ios::out | std::ios::trunc);
        ASSERT_TRUE(s.good());
        s << int(1) << int(2) << int(3);
        // Each int takes 4 bytes, so offset 4 is the second one and 20 replaces 2.
        s.seekp(4);
        s << int(20);
        s.seekg(0);
        int a = 0, b = 0;
        s >> a >> b;
        EXPECT_EQ(a, 1);
        EXPECT_EQ(b, 20);
        // Two reads leave the position at 8, so 30 replaces 3 and the length stays 12.
        s << int(30);   // writes where reading stopped
        s.seekg(0, std::ios::end);
        EXPECT_EQ(s.tellg(), std::streampos(12));
        EXPECT_TRUE(s.good());
    }
    // Compared only after the stream's scope has ended, so that buffered output has reached the
    // file: 20 is 14 hex, 30 is 1e hex.
    EXPECT_EQ(readFile(name), fromHex("01 00 00 00 14 00 00 00 1e 00 00 00"));
    {
        fpstream s(name.c_str(), std::ios::out | std::ios::app);
        s << char('!');
    }
    EXPECT_EQ(readFile(name).size(), 13u);
    fpstream inOut(name.c_str(), std::ios::in | std::ios::out);   // must exist: keeps it
    EXPECT_TRUE(inOut.good());
    fpstream none((dir / "none").c_str(), std::ios::in | std::ios::out);
    EXPECT_TRUE(none.bad());
    EXPECT_FALSE(fs::exists(dir / "none"));
}

} // namespace
