// The console the core has when nobody sets one, as the command line runs:
// no key ever, and a wait that still ends on the device.
#include "platform/console.h"
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(fd), 0); }
    ~Pipe()
    {
        for (int f : fd)
            if (f >= 0)
                close(f);
    }
    void closeWriter()
    {
        close(fd[1]);
        fd[1] = -1;
    }
};

TEST(NoConsole, NoKeyIsEverWaitingAndAReadCancelsAtOnce)
{
    dos::setConsole(nullptr);
    EXPECT_EQ(dos::kbhit(), 0);
    EXPECT_EQ(dos::getch(), 0x1B);
    EXPECT_EQ(dos::kbhit(), 0);   // Esc has a character code: nothing is owed
}

TEST(NoConsole, AWaitEndsOnTheDeviceOrItsTime)
{
    dos::setConsole(nullptr);
    Pipe p;
    EXPECT_EQ(dos::waitKeyOr(p.fd[0], 20), dos::Waited::timeout);
    EXPECT_EQ(dos::waitKeyOr(-1, 20), dos::Waited::timeout);
    ASSERT_EQ(write(p.fd[1], "x", 1), 1);
    EXPECT_EQ(dos::waitKeyOr(p.fd[0], 10000), dos::Waited::device);
    char c;
    ASSERT_EQ(read(p.fd[0], &c, 1), 1);
    // The other end gone: the device has something to say too.
    p.closeWriter();
    EXPECT_EQ(dos::waitKeyOr(p.fd[0], 10000), dos::Waited::device);
}

} // namespace
