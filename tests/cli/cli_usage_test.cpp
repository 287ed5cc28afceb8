// The command line's own conventions: --help, --version, and the bad command
// lines that end with a short message and exit status 2.
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

using namespace clirun;

namespace {

// Starts the program with bare command lines and checks the conventions shared by the commands.
// Requests for help or the version end with status 0 and print on standard output; a bad command
// line ends with status 2, leaves standard output empty and puts two lines on standard error. The
// bad ones come from a table, so a new case needs just its arguments and the text that names the
// mistake.
TEST(CliUsage, HelpNamesEveryCommandAndOption)
{
    for (const char *h : {"--help", "-h"}) {
        Outcome r = runOra({h});
        EXPECT_EQ(r.status, 0) << h;
        EXPECT_TRUE(r.err.empty()) << r.err;
        for (const char *word : {"Használat: ora", "list [FÁJL]", "--csv", "diff FÁJL1 FÁJL2", "clock", "--set",
                                 "send FÁJL", "--verify", "fetch FÁJL", "seeprom", "week [FÁJL]", "--output N",
                                 "--svg KÉP.svg", "check [FÁJL]", "import CSV [FÁJL]", "--port COMn", "--speed BAUD",
                                 "--format FORMA", "--wait MÁSODPERC", "--yes", "--version", "ORA_COM1", "Kilépési kód"})
            EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
    // After a command word too, as with any Linux tool.
    Outcome r = runOra({"list", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Használat: ora"), std::string::npos);
}

TEST(CliUsage, VersionIsOneLine)
{
    for (const char *v : {"--version", "-V"}) {
        Outcome r = runOra({v});
        EXPECT_EQ(r.status, 0);
        // regex_match has to cover the whole output, so a second line or a missing line break
        // fails.
        EXPECT_TRUE(std::regex_match(r.out, std::regex("ora [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << r.out;
        EXPECT_TRUE(r.err.empty());
    }
}

TEST(CliUsage, BadCommandLinesExitTwoWithAShortMessage)
{
    // The empty argument counts as an unknown command, not as a missing one. An option known to
    // another command, such as --yes after check, is unknown here.
    struct {
        std::vector<std::string> args;
        const char *says;
    } cases[] = {
        {{"--bogus"}, "ismeretlen kapcsoló: --bogus"},
        {{"frob"}, "ismeretlen parancs: frob"},
        {{""}, "ismeretlen parancs: "},
        {{"list", "--frob"}, "list: ismeretlen kapcsoló: --frob"},
        {{"list", "-x"}, "list: ismeretlen kapcsoló: -x"},
        {{"list", "--csv=yes"}, "list: a kapcsolónak nincs értéke: --csv=yes"},
        {{"list", "a.dat", "b.dat"}, "list: fölösleges argumentum: b.dat"},
        {{"week", "--output", "0"}, "week: a --output értéke 1, 2 vagy 3 lehet, nem 0"},
        {{"check", "--yes"}, "check: ismeretlen kapcsoló: --yes"},
        {{"import"}, "import: hiányzik a fájl neve"},
        {{"import", "a.csv", "b.dat", "c.dat"}, "import: fölösleges argumentum: c.dat"},
    };
    for (auto &c : cases) {
        // A new empty folder for each case, so no ora.dat or earlier output can affect the result.
        TempFolder dir;
        Outcome r = runOra(c.args, inDir(dir.path));
        std::string shown;
        // Joins the arguments for the failure messages only, to show which case went wrong.
        for (auto &a : c.args)
            shown += a + " ";
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_TRUE(r.out.empty()) << shown << r.out;
        EXPECT_EQ(r.err.rfind("ora: ", 0), 0u) << shown << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << shown << r.err;
        EXPECT_NE(r.err.find("Részletek: ora --help"), std::string::npos) << shown << r.err;
        // Short: the message and the pointer to --help, no more.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << shown << r.err;
    }
}

} // namespace
