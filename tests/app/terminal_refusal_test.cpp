// The full-screen program, started where it cannot draw: one line on
// standard error in the program's Hungarian, exit status 1, the shell's
// terminal left as it was.
#include "cli_runner.h"

#include <gtest/gtest.h>

using namespace clirun;

namespace {

TEST(TerminalRefusal, SaysInHungarianWhyItCannotStart)
{
    TempFolder dir;
    // Not on a terminal: a script, a pipe.
    Outcome piped = runOra({}, inDir(dir.path));
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.out, "");
    EXPECT_EQ(piped.err, "ora: a szabványos bemenet és kimenet nem terminál: a teljes képernyős programhoz terminál "
                         "kell\n");

    // On a terminal of a type no one knows, or none at all.
    struct {
        const char *term;
        const char *says;
    } cases[] = {
        {"no-such-terminal-type", "ora: ismeretlen termináltípus: \"no-such-terminal-type\" (nincs terminfo "
                                  "leírása); a TERM változó adja meg a terminál típusát\r\n"},
        {"", "ora: a TERM környezeti változó nincs beállítva, így a terminál típusa ismeretlen\r\n"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.term);
        Options o = inDir(dir.path);
        o.env = {{"TERM", c.term}};
        Outcome r = runOraOnTerminal({}, o);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.says);
    }
}

} // namespace
