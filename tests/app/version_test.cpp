// One version everywhere: the one project() gives in CMakeLists.txt is what
// both programs print, the manual pages and the changelog head with, the
// package carries and the information box shows (major and minor).
#include "ora_version.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

// An unset variable and an empty one both come back as "", so one emptiness test covers both.
std::string env(const char *name)
{
    const char *v = std::getenv(name);
    return v ? v : "";
}

// A file that cannot be opened reads as "", which then fails the search for the version.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Standard output of a shell command.
std::string outputOf(const std::string &command)
{
    // Only standard output is collected and the exit status is dropped: a command that fails to
    // run shows up as text that differs from the expected line.
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

TEST(Version, EveryPlaceShowsTheProjectVersion)
{
    const std::string source = env("ORA_SOURCE_DIR"), build = env("ORA_BUILD_DIR");
    ASSERT_FALSE(source.empty() || build.empty()) << "run through ctest";
    std::smatch m;
    const std::string lists = readFile(source + "/CMakeLists.txt");
    // The groups are nested: for VERSION 1.0.0 the outer one holds 1.0.0 and the inner one 1.0.
    // The match points into lists, which must therefore stay alive until both are copied. A failed
    // search has to stop the test here, as m would hold nothing to compare with.
    ASSERT_TRUE(std::regex_search(lists, m, std::regex(R"(project\(ora VERSION (([0-9]+\.[0-9]+)\.[0-9]+))")));
    const std::string version = m[1], majorMinor = m[2];

    EXPECT_EQ(ORA_VERSION, version);
    EXPECT_EQ(ORA_VERSION_SHORT, majorMinor);

    // Each command must print exactly the expected text, final newline included, so the longer
    // files are cut to their first line. The space after CPACK_PACKAGE_VERSION in the grep pattern
    // keeps out longer variable names that begin the same way.
    struct {
        const char *place;
        std::string command, shows;
    } cases[] = {
        {"ora --version", "'" + build + "/ora' --version", "ora " + version + "\n"},
        {"ora -V", "'" + build + "/ora' -V", "ora " + version + "\n"},
        {"ora-sim --version", "'" + build + "/ora-sim' --version", "ora-sim " + version + "\n"},
        {"ora.1", "gzip -dc '" + build + "/man/ora.1.gz' | head -n 1",
         ".TH ORA 1 \"2026\" \"ora " + version + "\" \"User Commands\"\n"},
        {"ora-sim.1", "gzip -dc '" + build + "/man/ora-sim.1.gz' | head -n 1",
         ".TH ORA-SIM 1 \"2026\" \"ora " + version + "\" \"User Commands\"\n"},
        {"changelog", "gzip -dc '" + build + "/package/changelog.gz' | head -n 1",
         "ora (" + version + ") unstable; urgency=medium\n"},
        {"package", "grep '^set(CPACK_PACKAGE_VERSION ' '" + build + "/CPackConfig.cmake'",
         "set(CPACK_PACKAGE_VERSION \"" + version + "\")\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(outputOf(c.command), c.shows) << c.place;
}

} // namespace
