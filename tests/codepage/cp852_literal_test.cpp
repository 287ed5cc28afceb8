/*
 * Checks the _cp literal, which turns UTF-8 source text into CP852 bytes during compilation.
 * Static assertions and a constinit table show that no run-time conversion is needed, and the
 * tests then compare the resulting bytes. Characters that must be refused cannot stand in this
 * source, so the last test passes snippets to the system compiler instead.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <unistd.h>

#include "test_places.h"
#include "codepage/cp852_literal.h"
#include "temp_folder.h"

namespace {

// Usable in constant expressions, so tables of them are constant-initialised.
static_assert("Hétfő"_cp[4] == '\x8B');
static_assert("│"_cp[0] == '\xB3' && "│"_cp[1] == '\0');

// constinit makes the build fail if these pointers would need initialising at run time.
constinit const char *table[] = {"Üres"_cp, "Kedd"_cp};

std::string bytes(const char *s)
{
    return std::string(s);
}

TEST(Cp852Literal, LettersBecomeTheirCodePageBytes)
{
    struct Case {
        const char *got;
        std::string want;
    } cases[] = {
        {"Hétfő"_cp, "H\x82tf\x8B"},
        {"Hétfô"_cp, "H\x82tf\x93"},
        {"Ćprilis"_cp, "\x8Fprilis"},
        {"│"_cp, "\xB3"},
        {"Üres"_cp, "\x9Ares"},
        {"Csütörtök"_cp, "Cs\x81t\x94rt\x94k"},
        {"idôzítés"_cp, "id\x93z\xA1t\x82s"},
        {u8"Vasárnap"_cp, "Vas\xA0rnap"},
        {" Nincs "_cp, " Nincs "},
        {""_cp, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(bytes(c.got), c.want) << c.want;
    EXPECT_EQ(bytes(table[0]), "\x9Ares");
}

TEST(Cp852Literal, ControlBytesAndConcatenationPassThrough)
{
    const char *t = "\x03" "Adatok\nátvitele"_cp;
    EXPECT_EQ(bytes(t), "\x03" "Adatok\n\xA0tvitele");
}

TEST(Cp852Literal, SameTextSharesOneArray)
{
    // Both sides are pointers, so this compares addresses and not the text.
    EXPECT_EQ("Mindig"_cp, "Mindig"_cp);
}

// Compiles a snippet with the system compiler; true when it builds.
bool compiles(const std::string &code)
{
    const std::string src = testSourceDir();
    TempFolder dir;
    std::string file = dir / "literal.cpp";
    std::ofstream(file) << "#include \"codepage/cp852_literal.h\"\n" << code << "\n";
    std::string root(src);
    std::string cmd = "c++ -std=c++20 -fsyntax-only -I\"" + root +
                      "/codepage/include\" \"" + file + "\" >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

TEST(Cp852Literal, MissingCharacterDoesNotCompile)
{
    if (std::system("c++ --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no compiler at test time";
    // The accepted snippet shows that the compiler and include path work; without it the two
    // refusals below could pass for an unrelated reason.
    EXPECT_TRUE(compiles("const char *ok = \"Hétfő │ ő\"_cp;"));
    EXPECT_FALSE(compiles("const char *euro = \"5 €\"_cp;"));
    EXPECT_FALSE(compiles("const char *raw = \"\\xB3\"_cp;"));   // not UTF-8
}

} // namespace
