// Where the program finds ORAHELP.HLP: the current folder first, then the
// folder its own file is in, then share/ora beside its bin/ folder.
#define Uses_fpstream
#include <tvision/tv.h>

#include "app/help_path.h"
#include "file_contents.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// A layout of an installed tree: <root>/bin holds the program, <root>/share/ora
// its data, <root>/work is the current folder. Each help file holds the name
// of its place, so the one opened tells where it was found.
struct HelpPlaces : ::testing::Test {
    TempFolder root;
    fs::path old = fs::current_path();

    void SetUp() override
    {
        fs::create_directories(root.path / "bin");
        fs::create_directories(root.path / "share/ora");
        fs::create_directories(root.path / "work");
        fs::current_path(root.path / "work");
        setProgramFolder(root / "bin");
    }
    void TearDown() override
    {
        setProgramFolder("");
        fs::current_path(old);
    }

    static constexpr std::size_t nameRoom = 16;

    void put(const std::string &place)
    {
        std::string name = place;
        name.resize(nameRoom, ' ');
        writeFile(root / (place + "/ORAHELP.HLP"), name);
    }

    // The place of the help file opened, "" when none was.
    std::string opened()
    {
        std::unique_ptr<fpstream> s(openHelpFile());
        if (!s)
            return "";
        std::string name(nameRoom, ' ');
        s->readBytes(name.data(), nameRoom);
        return name.substr(0, name.find(' '));
    }
};

TEST_F(HelpPlaces, FirstPlaceWithAReadableFileWins)
{
    struct Case {
        const char *what;
        bool work, bin, share;
        const char *expected;
    } cases[] = {
        {"everywhere", true, true, true, "work"},
        {"beside the program and in share", false, true, true, "bin"},
        {"only beside the program", false, true, false, "bin"},
        {"only in share", false, false, true, "share/ora"},
    };
    for (const Case &c : cases) {
        for (const char *place : {"work", "bin", "share/ora"})
            fs::remove(root / (std::string(place) + "/ORAHELP.HLP"));
        if (c.work)
            put("work");
        if (c.bin)
            put("bin");
        if (c.share)
            put("share/ora");
        EXPECT_EQ(opened(), c.expected) << c.what;
    }
}

// One that exists but cannot be opened is passed over, as a missing one is.
TEST_F(HelpPlaces, UnopenableFileInTheCurrentFolderIsPassedOver)
{
    fs::create_directory(root / "work/ORAHELP.HLP");
    put("bin");
    EXPECT_EQ(opened(), "bin");
}

} // namespace
