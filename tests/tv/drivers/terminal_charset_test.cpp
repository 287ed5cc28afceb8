// Terminals that are not UTF-8: the glyph of every screen byte in the
// locale's character set, then the real terminal driver in a real
// pseudo-terminal under an ISO-8859-2 locale, the C locale and NO_COLOR.
#include "test_places.h"
#include "terminal_charset.h"

#include "codepage/codepage.h"
#include "drivers/display_driver.h"
#include "pty_child.h"
#include "test_locales.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace pty_child;

// glibc's newlocale keeps the list it split LOCPATH into (50-odd bytes, once):
// a leak of the C library's, which only a set LOCPATH, as here, brings out.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:__argz_add_sep\n";
}

namespace {

const std::string xtermAcsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
const std::string linuxAcsc = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

std::string glyphOf(const TTerminalCharset &cs, unsigned char b)
{
    const TTerminalGlyph &g = cs.glyph(b);
    return std::string(g.bytes, g.len);
}

unsigned char cp(char32_t c)
{
    int b = codepage::fromUnicode(c);
    EXPECT_GE(b, 0);
    return static_cast<unsigned char>(b);
}

// Sets the locale variables for one scope and puts them back after it.
class LocaleEnv {
public:
    explicit LocaleEnv(const Env &env)
    {
        for (const char *n : names) {
            const char *v = std::getenv(n);
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(n);
        }
        for (const auto &[name, value] : env)
            if (value)
                setenv(name, value, 1);
    }
    ~LocaleEnv()
    {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                setenv(names[i], saved_[i]->c_str(), 1);
            else
                unsetenv(names[i]);
        }
    }

private:
    static constexpr const char *names[] = {"LC_ALL", "LC_CTYPE", "LANG", "LOCPATH"};
    std::vector<std::optional<std::string>> saved_;
};

TEST(TerminalCharset, TheLocaleNamesTheCharacterSet)
{
    std::string locales = latin2LocaleDir();
    ASSERT_FALSE(locales.empty());
    struct Case {
        Env env;
        const char *codeset;
    } cases[] = {
        {{{"LC_ALL", "C"}}, "ANSI_X3.4-1968"},
        {{}, "ANSI_X3.4-1968"},
        {{{"LANG", "C.UTF-8"}}, "UTF-8"},
        {{{"LANG", "C.UTF-8"}, {"LC_ALL", "C"}}, "ANSI_X3.4-1968"},   // LC_ALL rules
        {{{"LOCPATH", locales.c_str()}, {"LC_CTYPE", "hu_HU"}}, "ISO-8859-2"},
        // Not installed here: its name still tells the set, or nothing does.
        {{{"LANG", "xx_YY.KOI8-R@euro"}}, "KOI8-R"},
        {{{"LANG", "xx_YY"}}, "ANSI_X3.4-1968"},
    };
    for (const Case &c : cases) {
        LocaleEnv scope(c.env);
        std::string env;
        for (const auto &[n, v] : c.env)
            env += std::string(n) + "=" + v + " ";
        EXPECT_EQ(TTerminalCharset::localeCodeset(), c.codeset) << env;
    }
}

TEST(TerminalCharset, EachGlyphInTheSetElseLineDrawingElseAscii)
{
    struct Case {
        const char *codeset;
        const std::string *acsc;   // null: the terminal has no line-drawing set
        unsigned char byte;
        const char *bytes;
        bool acs;
    } cases[] = {
        {"UTF-8", &xtermAcsc, 0x8B, "ő", false},
        {"UTF-8", &xtermAcsc, 0xC9, "╔", false},
        {"ISO-8859-2", &xtermAcsc, 0x8B, "\xF5", false},   // ő
        {"ISO-8859-2", &xtermAcsc, 0xEB, "\xDB", false},   // Ű
        {"ISO-8859-2", &xtermAcsc, 0xF8, "\xB0", false},   // ° is in the set
        {"ISO-8859-2", &xtermAcsc, 0xC9, "l", true},       // ╔
        {"ISO-8859-2", &xtermAcsc, 0xCD, "q", true},       // ═
        {"ISO-8859-2", &xtermAcsc, 0xB3, "x", true},       // │
        {"ISO-8859-2", &xtermAcsc, 0xB2, "a", true},       // ▓
        {"ISO-8859-2", &xtermAcsc, 0x07, "~", true},       // •
        {"ISO-8859-2", &xtermAcsc, 0x10, ">", false},      // ►: no arrows in xterm's set
        {"ISO-8859-2", &xtermAcsc, 0xFE, "#", false},      // ■: no block either
        {"ISO-8859-2", &xtermAcsc, 0xDC, " ", false},      // ▄: a shadow's half
        {"ISO-8859-2", &xtermAcsc, 0x00, " ", false},
        {"ISO-8859-2", &linuxAcsc, 0x10, "+", true},
        {"ISO-8859-2", &linuxAcsc, 0x1E, "-", true},       // ▲
        {"ISO-8859-2", &linuxAcsc, 0xFE, "0", true},
        {"ISO-8859-2", nullptr, 0xC9, "+", false},
        {"ISO-8859-2", nullptr, 0xCD, "=", false},
        {"ISO-8859-2", nullptr, 0xBA, "|", false},
        {"ISO-8859-2", nullptr, 0xC4, "-", false},
        {"ISO-8859-2", nullptr, 0xB2, "#", false},
        {"ISO-8859-2", nullptr, 0x1F, "v", false},         // ▼
        {"ANSI_X3.4-1968", &xtermAcsc, 0x8B, "o", false},
        {"ANSI_X3.4-1968", &xtermAcsc, 0xEB, "U", false},
        {"ANSI_X3.4-1968", &xtermAcsc, 0xE1, "s", false},  // ß
        {"ANSI_X3.4-1968", &xtermAcsc, 0xF8, "f", true},   // °
        {"ANSI_X3.4-1968", &xtermAcsc, 0xBB, "k", true},   // ╗
        {"ISO-8859-1", nullptr, 0x94, "\xF6", false},       // ö
        {"ISO-8859-1", nullptr, 0x8B, "o", false},          // ő is not in Latin-1
        // KOI8-R has its lines at 0x80-0x9F, where a terminal may see C1 controls.
        {"KOI8-R", &xtermAcsc, 0xC4, "q", true},
        {"no-such-charset", nullptr, 0xA0, "a", false},
    };
    for (const Case &c : cases) {
        TTerminalCharset cs(c.codeset, c.acsc ? *c.acsc : std::string());
        char what[64];
        std::snprintf(what, sizeof what, "%s, byte 0x%02X, %s", c.codeset, c.byte,
                      c.acsc == &xtermAcsc ? "xterm" : c.acsc ? "linux" : "no line drawing");
        EXPECT_EQ(glyphOf(cs, c.byte), c.bytes) << what;
        EXPECT_EQ(cs.glyph(c.byte).acs, c.acs) << what;
    }
}

TEST(TerminalCharset, EveryHungarianLetterIsLatin2s)
{
    const char32_t letters[] = U"áéíóöőúüűÁÉÍÓÖŐÚÜŰ";
    const unsigned char latin2[] = {0xE1, 0xE9, 0xED, 0xF3, 0xF6, 0xF5, 0xFA, 0xFC, 0xFB,
                                    0xC1, 0xC9, 0xCD, 0xD3, 0xD6, 0xD5, 0xDA, 0xDC, 0xDB};
    TTerminalCharset cs("ISO-8859-2", xtermAcsc);
    ASSERT_TRUE(cs.singleByteInput());
    for (std::size_t i = 0; i < sizeof latin2; ++i) {
        unsigned char b = cp(letters[i]);
        EXPECT_EQ(glyphOf(cs, b), std::string(1, char(latin2[i]))) << "letter " << i;
        EXPECT_EQ(cs.typed(latin2[i]), b) << "typed letter " << i;
    }
}

// Whatever the set, a cell is one byte that shows one character: never a
// control byte, never a C1 control, never a byte of a multibyte sequence.
TEST(TerminalCharset, NoByteIsGarbageInAnySet)
{
    const char *sets[] = {"ANSI_X3.4-1968", "ISO-8859-1", "ISO-8859-2", "ISO-8859-15", "KOI8-R",
                          "CP1250", "EUC-JP", "GB18030", "no-such-charset"};
    for (const char *set : sets) {
        for (const std::string *acsc : {&xtermAcsc, &linuxAcsc}) {
            TTerminalCharset cs(set, *acsc);
            for (int b = 0; b < 256; ++b) {
                const TTerminalGlyph &g = cs.glyph(static_cast<unsigned char>(b));
                ASSERT_EQ(g.len, 1) << set << " byte " << b;
                unsigned char c = static_cast<unsigned char>(g.bytes[0]);
                EXPECT_TRUE((c >= 0x20 && c < 0x7F) || c >= 0xA0) << set << " byte " << b;
                if (g.acs) {
                    EXPECT_NE(acsc->find(char(c)), std::string::npos) << set << " byte " << b;
                }
            }
        }
    }
}

TEST(TerminalCharset, OnlySingleByteSetsReadTypedBytesAsTheirOwn)
{
    struct Case {
        const char *set;
        bool single;
    } cases[] = {{"ISO-8859-2", true}, {"CP1250", true}, {"UTF-8", false},
                 {"ANSI_X3.4-1968", false}, {"EUC-JP", false}, {"no-such-charset", false}};
    for (const Case &c : cases)
        EXPECT_EQ(TTerminalCharset(c.set).singleByteInput(), c.single) << c.set;
    TTerminalCharset latin2("ISO-8859-2");
    EXPECT_EQ(latin2.typed(0x85), 0) << "a C1 control is no letter";
    EXPECT_EQ(latin2.typed(0xA0), 0xFF);   // no-break space
    EXPECT_EQ(latin2.typed('a'), 'a');
}

// ---- The driver in a pseudo-terminal ----

TDisplayDriver *childDriver = nullptr;   // reachable, so a leak checker stays quiet

std::vector<TScreenCell> blankScreen()
{
    return std::vector<TScreenCell>(80 * 25, TScreenCell{' ', 0x07});
}

// Draws the row at the top left, reports the colour count and "ready;", then
// the character codes of up to `keys` keys typed.
Child drawRow(const std::vector<TScreenCell> &row, const Env &env, int keys = 0)
{
    return spawn([row, keys](int rep) {
        childDriver = createTerminalDriver();
        std::vector<TScreenCell> cells = blankScreen();
        for (std::size_t i = 0; i < row.size(); ++i)
            cells[i] = row[i];
        childDriver->flush(cells.data(), 80, 25, {0, 5}, csNormal);
        say(STDOUT_FILENO, "<<drawn>>");
        say(rep, "colors=" + std::to_string(childDriver->colors()) + ";ready;");
        TEvent ev;
        for (int got = 0; got < keys && childDriver->readEvent(ev, 3000); ++got) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "char %02X;", ev.keyDown.charScan.charCode);
            say(rep, ev.what == evKeyDown ? buf : "other;");
        }
    }, env);
}

std::vector<TScreenCell> cellsOf(const std::vector<unsigned char> &bytes, uchar attr = 0x07)
{
    std::vector<TScreenCell> row;
    for (unsigned char b : bytes)
        row.push_back(TScreenCell{b, attr});
    return row;
}

// The bytes from 0x80 up in s, as a set.
std::string highBytes(const std::string &s)
{
    std::string r;
    for (char ch : s)
        if (static_cast<unsigned char>(ch) >= 0x80 && r.find(ch) == std::string::npos)
            r.push_back(ch);
    return r;
}

// ╔═╗ ő Ű ▓►
const std::vector<unsigned char> sampleRow = {0xC9, 0xCD, 0xBB, ' ', 0x8B, 0xEB, ' ', 0xB2, 0x10};

TEST(TerminalCharsetDriver, Latin2TerminalGetsLatin2LettersAndItsOwnLines)
{
    std::string locales = latin2LocaleDir();
    ASSERT_FALSE(locales.empty());
    Child c = drawRow(cellsOf(sampleRow),
                      {{"TERM", "xterm-256color"}, {"LOCPATH", locales.c_str()}, {"LC_ALL", "hu_HU"}},
                      2);
    ASSERT_TRUE(waitReport(c, "ready;"));
    send(c, "\xF5\xDB");   // ő Ű as the terminal sends them
    int status = finish(c);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.out;
    EXPECT_EQ(c.reports, "colors=256;ready;char 8B;char EB;");
    EXPECT_NE(c.out.find("\x1b(0lqk\x1b(B \xF5\xDB \x1b(0a\x1b(B>"), std::string::npos)
        << ::testing::PrintToString(c.out.substr(0, 200));
    EXPECT_EQ(highBytes(c.out), "\xF5\xDB") << "nothing but the two letters is 8-bit";
}

TEST(TerminalCharsetDriver, CLocaleGetsAsciiAndLineDrawing)
{
    Child c = drawRow(cellsOf(sampleRow), {{"TERM", "xterm-256color"}, {"LC_ALL", "C"}}, 1);
    ASSERT_TRUE(waitReport(c, "ready;"));
    send(c, "ő");   // a terminal that is UTF-8 after all still gets its letter through
    finish(c);
    EXPECT_EQ(c.reports, "colors=256;ready;char 8B;");
    EXPECT_NE(c.out.find("\x1b(0lqk\x1b(B oU \x1b(0a\x1b(B>"), std::string::npos)
        << ::testing::PrintToString(c.out.substr(0, 200));
    EXPECT_EQ(highBytes(c.out), "");
}

// vt100: the set is enabled at start, switched with SO/SI, and its sgr0
// (which every attribute change starts with, in monochrome) ends it.
TEST(TerminalCharsetDriver, ShiftOutTerminalEnablesTheSetAndSgr0EndsIt)
{
    std::vector<TScreenCell> row = cellsOf({0xC9, 0xCD, 0xBB});
    row.push_back(TScreenCell{'X', 0x70});
    row.push_back(TScreenCell{0xC4, 0x70});
    Child c = drawRow(row, {{"TERM", "vt100"}, {"LC_ALL", "C"}});
    int status = finish(c);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.out;
    std::size_t drawn = c.out.find("<<drawn>>");
    ASSERT_NE(drawn, std::string::npos);
    std::size_t enacs = c.out.find("\x1b(B\x1b)0");
    std::size_t row0 = c.out.find("\x1b[m\x0f\x0elqk\x1b[m\x0f\x1b[7mX\x0eq\x1b[m\x0f ");
    EXPECT_LT(enacs, row0);
    EXPECT_LT(row0, drawn) << ::testing::PrintToString(c.out.substr(0, drawn));
    // Left in the ordinary set at the end of the flush.
    std::size_t lastSo = c.out.rfind('\x0e', drawn), lastSi = c.out.rfind('\x0f', drawn);
    EXPECT_LT(lastSo, lastSi);
}

TEST(TerminalCharsetDriver, NoColorMeansMonochrome)
{
    struct Case {
        const char *noColor;
        const char *colors;
        const char *beforeQ;
    } cases[] = {
        {"1", "colors=0;", "\x1b(B\x1b[m\x1b[1mQ"},   // bright white on blue: bold
        {"", "colors=256;", "\x1b[97m\x1b[44mQ"},      // empty: as if unset
    };
    for (const Case &cc : cases) {
        Child c = drawRow({TScreenCell{'Q', 0x1F}},
                          {{"TERM", "xterm-256color"}, {"LC_ALL", "C.UTF-8"}, {"NO_COLOR", cc.noColor}});
        finish(c);
        EXPECT_EQ(c.reports, std::string(cc.colors) + "ready;") << "NO_COLOR=" << cc.noColor;
        EXPECT_NE(c.out.find(cc.beforeQ), std::string::npos)
            << "NO_COLOR=" << cc.noColor << ": " << ::testing::PrintToString(c.out);
    }
}

} // namespace
