// The program's own help file as the help window shows it: what the topics of
// the controller dialog (context 2) and the serial settings (context 3) say
// the program does, and every line within the window.
#include "test_places.h"
#include "help_fixture.h"
#include "codepage/cp852_literal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace helpfix;

namespace {

const int viewerWidth = 46;   // the 50-column help window less its frame and scroll bar

// The topic of a context laid out as the window lays it out, its lines joined
// by blanks (a sentence runs over several lines), in code page 852.
std::string topicText(int context, int &longest)
{
    const std::string file = testBuildDir() + "/ORAHELP.HLP";
    bool failed = true;
    std::unique_ptr<THelpFile> f(openHelp(file, failed));
    EXPECT_FALSE(failed) << file;
    std::unique_ptr<THelpTopic> t(f->getTopic(context));
    t->setWidth(viewerWidth);
    longest = t->longestLineWidth();
    std::string text;
    for (int i = 1; i <= t->numLines(); ++i) {
        std::string l = line(t.get(), i);
        const std::size_t from = l.find_first_not_of(' ');
        if (from != std::string::npos)
            text += (text.empty() ? "" : " ") + l.substr(from);
    }
    return text;
}

TEST(ProgramHelp, SaysWhatTheTransfersAndTheLineDo)
{
    struct Case {
        int context;
        const char *what;
        const char *says;       // code page 852
        const char *notSays;    // what an older text said wrongly, or null
    } cases[] = {
        {2, "a failed send keeps the list", "a programlista változatlan marad"_cp, "üresen indul"_cp},
        {2, "a read-back replaces the list only when all 50 came",
         "A lista csak akkor cserélődik le, ha mind az 50 hely megérkezett"_cp, "kiürül"_cp},
        {2, "the dialog holds the line until it closes",
         "A soros vonalat az ablak első művelete foglalja le, és az ablak bezárása engedi el"_cp, nullptr},
        {3, "the ports and their devices",
         "A COM1-COM4 a gép /dev/ttyS0-/dev/ttyS3 soros eszközei, hacsak a ports fájl"_cp, nullptr},
        {3, "the line let go while idle",
         "Amíg a Mikrogép ablak nincs nyitva, más program, például egy időzített \"ora clock --set\", "
         "használhatja a vonalat."_cp,
         nullptr},
        {3, "a holder of the line is named", "ha más program használja, azt is, hogy melyik"_cp, nullptr},
    };
    for (const Case &c : cases) {
        int longest = 0;
        const std::string text = topicText(c.context, longest);
        EXPECT_NE(text.find(c.says), std::string::npos) << c.what;
        if (c.notSays) {
            EXPECT_EQ(text.find(c.notSays), std::string::npos) << c.what;
        }
    }
}

TEST(ProgramHelp, EveryLineFitsTheWindow)
{
    for (int context : {0, 2, 3}) {
        int longest = 0;
        topicText(context, longest);
        EXPECT_LE(longest, viewerWidth) << "context " << context;
    }
}

} // namespace
