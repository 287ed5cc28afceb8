// The help compiler, run as the build runs it: the worked example byte for
// byte, the source language, its error messages and its command line.
#include "help_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace helpfix;

namespace {

// Walks the linked list to paragraph n, counted from 0, and takes the text by its stored size. A
// list that ends sooner gives a marker text, which lets a test assert that no such paragraph
// exists.
std::string paragraphText(THelpTopic *t, int n)
{
    TParagraph *p = t->paragraphs;
    for (int i = 0; p && i < n; ++i)
        p = p->next;
    return p ? std::string(p->text, p->size) : "<none>";
}

// Also false when there is no paragraph n, so a false result means something only next to a check
// of the text.
bool paragraphWraps(THelpTopic *t, int n)
{
    TParagraph *p = t->paragraphs;
    for (int i = 0; p && i < n; ++i)
        p = p->next;
    return p && p->wrap;
}

} // namespace

// With just a source named, both outputs take its base name: ex.h32 and ex.h. The empty error text
// matters too, as a warning would show there without changing the status.
TEST(Tvhc, WorkedExampleByteForByte)
{
    TempFolder dir;
    writeFile(dir / "ex.txt", exampleSource);
    Result r = runTvhc(dir, "ex.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(dir / "ex.h32"), exampleBytes);
    EXPECT_EQ(readFile(dir / "ex.h"), "const int\n"
                                      "  hcIntro                = 3,\n"
                                      "  hcOther                = 12,\n"
                                      "  hcSecond               = 13;\n");
    EXPECT_EQ(r.err, "");
}

TEST(Tvhc, SourceLanguage)
{
    TempFolder dir;
    // On the first line X is 5, Y follows as 6, and Z=2 sets the counter back. What comes after
    // that number is dropped, Q included, so the header below has no hcQ. W then continues from 2
    // and becomes 3.
    std::string src = ".topic X=5, Y, Z=2 ignored, Q\r\n"
                      "a {{b} {k}}w::x:Z} end\r\n"
                      "; a comment inside the paragraph\n"
                      "\tmore\n"
                      "   \n"
                      "{q}{r} tail\n"
                      ".TOPIC W\n"
                      "w\n" +
                      std::string(300, 'L') + "\n"
                                              "\n"
                                              "\n"
                                              "\x1A\n";
    writeFile(dir / "src.txt", src);
    Result r = runTvhc(dir, "src.txt out.hlp");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("src.txt:6: warning: Unresolved forward reference \"q\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("src.txt:9: warning: Line longer than 255 characters."), std::string::npos) << r.err;

    // Numbering: explicit numbers restart the counter; it starts at 2.
    EXPECT_EQ(readFile(dir / "out.h"), "const int\n"
                                       "  hcW                    = 3,\n"
                                       "  hcX                    = 5,\n"
                                       "  hcY                    = 6,\n"
                                       "  hcZ                    = 2;\n");

    bool failed;
    std::unique_ptr<THelpFile> f(openHelp(dir / "out.hlp", failed));
    ASSERT_FALSE(failed);
    EXPECT_EQ(f->index->size, 10);
    // X, Y and Z name the same topic, so their three numbers lead to one position in the file.
    EXPECT_EQ(f->index->position(2), 12);
    EXPECT_EQ(f->index->position(5), 12);
    EXPECT_EQ(f->index->position(6), 12);

    std::unique_ptr<THelpTopic> x(f->getTopic(6));
    // Escapes, the comment skipped, a tab line continuing the paragraph.
    std::string p1 = "a {b} k}w:x end \tmore ";
    EXPECT_EQ(paragraphText(x.get(), 0), p1);
    EXPECT_TRUE(paragraphWraps(x.get(), 0));
    // A line of spaces is an indented line.
    EXPECT_EQ(paragraphText(x.get(), 1), "   \n");
    EXPECT_FALSE(paragraphWraps(x.get(), 1));
    // After a one-letter keyword at the start of a line the rest stays as it is.
    EXPECT_EQ(paragraphText(x.get(), 2), "q{r} tail ");
    ASSERT_EQ(x->getNumCrossRefs(), 2);
    // Offsets count from 1 over the whole topic, across paragraphs. In p1 the six characters of "a
    // {b} " come first, so the keyword "k}w:x" starts at 7, and it is 5 long once its escapes are
    // undone. It points to Z, number 2.
    EXPECT_EQ(x->crossRefs[0].ref, 2);
    EXPECT_EQ(x->crossRefs[0].offset, 7);
    EXPECT_EQ(x->crossRefs[0].length, 5);
    // An unresolved reference keeps its place, with -1 as the target. p1 has 22 characters and the
    // line of spaces 4 with its newline, so "q" is at 22 + 4 + 1 = 27.
    EXPECT_EQ(x->crossRefs[1].ref, -1);
    EXPECT_EQ(x->crossRefs[1].offset, int(p1.size() + 4 + 1));
    EXPECT_EQ(x->crossRefs[1].length, 1);

    std::unique_ptr<THelpTopic> w(f->getTopic(3));
    EXPECT_EQ(paragraphText(w.get(), 0), "w " + std::string(255, 'L') + " ");
    EXPECT_EQ(paragraphText(w.get(), 1), "<none>");   // trailing blank lines dropped

    // The Ctrl-Z line leaves an empty record no context points to, just
    // before the index.
    std::string bytes = readFile(dir / "out.hlp");
    // The 22 bytes are 13 for the opening and the type name, 8 zeros and the closing bracket.
    EXPECT_EQ(bytes.substr(std::size_t(f->indexPos) - 22, 22),
              std::string("\x02[\x0aTHelpTopic", 13) + std::string(8, '\0') + "]");
}

TEST(Tvhc, TranscodesUtf8ToCodePage852)
{
    TempFolder dir;
    // The byte order mark has to go before .topic can be seen as a command. The accented letters
    // then shrink from two bytes to one: C5 91 to 8B, C3 A9 to 82, C5 B0 to EB.
    writeFile(dir / "hu.txt", "\xEF\xBB\xBF.topic A\n\xC5\x91 \xC3\xA9s \xC5\xB0\n");
    Result r = runTvhc(dir, "--cp852 hu.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    bool failed;
    std::unique_ptr<THelpFile> f(openHelp(dir / "hu.h32", failed));
    std::unique_ptr<THelpTopic> t(f->getTopic(3));
    EXPECT_EQ(paragraphText(t.get(), 0), "\x8B \x82s \xEB ");
}

TEST(Tvhc, SourceErrorsNameFileAndLineAndLeaveNoOutput)
{
    // The message is searched for inside the error text, so other output around it does not
    // matter. In the row with A=16379, B would be 16380, one past the limit. Some invalid UTF-8
    // rows have a correct bit pattern but a forbidden value: E0 81 81 works out to 41, a plain 'A'
    // in three bytes, ED A0 80 to the surrogate D800, and F4 90 80 80 to 110000.
    struct Case {
        std::string source;
        const char *options;
        const char *message;
    } cases[] = {
        {".topic\n", "", "src.txt:1: Expected topic definition"},
        {".topic A,\n", "", "src.txt:1: Expected topic definition"},
        {"text first\n.help X\n", "", "src.txt:2: TOPIC expected"},
        {".topic A=1x\n", "", "src.txt:1: Expected numeric"},
        {".topic A=16380\n", "", "src.txt:1: Topic id for topic 'A' exceeds limit of 16379"},
        {".topic A=16379, B\n", "", "src.txt:1: Topic id for topic 'B' exceeds limit of 16379"},
        {".topic A\nx\n.topic B, A\n", "", "src.txt:3: Redefinition of A"},
        {".topic A\nfine\nsee {A\n", "", "src.txt:3: Unterminated topic reference."},
        {".topic A\n{}\n", "", "src.txt:2: Empty topic reference."},
        {"", "", "src.txt: No topic defined."},
        {"; nothing but a comment\n\n", "", "src.txt: No topic defined."},
        {".topic A\n\n5 \xE2\x82\xAC\n", "--cp852", "src.txt:3: character U+20AC has no code page 852 form"},
        {".topic A\n\xFF\xFE\n", "--cp852", "src.txt:2: invalid UTF-8"},
        {".topic A\nan \xE0\x80\x80 overlong NUL\n", "--cp852", "src.txt:2: invalid UTF-8"},
        {".topic A\nan \xE0\x81\x81 overlong A\n", "--cp852", "src.txt:2: invalid UTF-8"},
        {".topic A\na \xED\xA0\x80 surrogate\n", "--cp852", "src.txt:2: invalid UTF-8"},
        {".topic A\n\xF4\x90\x80\x80 past U+10FFFF\n", "--cp852", "src.txt:2: invalid UTF-8"},
        {".topic A\n\xF5\x80\x80\x80 lead F5\n", "--cp852", "src.txt:2: invalid UTF-8"},
        {".topic A\nsee {B}\n", "--strict", "src.txt:2: warning: Unresolved forward reference \"B\""},
    };
    TempFolder dir;
    for (const Case &c : cases) {
        writeFile(dir / "src.txt", c.source);
        writeFile(dir / "src.h32", "old");   // a stale output goes too
        writeFile(dir / "src.h", "old");
        // -f, because the old outputs are there and the compiler would otherwise ask before
        // overwriting.
        Result r = runTvhc(dir, std::string("-f ") + c.options + " src.txt");
        // The --strict row expects 1 for the same kind of warning that leaves the status at 0 in
        // SourceLanguage.
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << "wanted: " << c.message << "\ngot: " << r.err;
        EXPECT_FALSE(fs::exists(dir / "src.h32")) << c.message;
        EXPECT_FALSE(fs::exists(dir / "src.h")) << c.message;
    }
}

TEST(Tvhc, CommandLine)
{
    TempFolder dir;
    Result r = runTvhc(dir, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Syntax:"), std::string::npos);

    // A name without an extension gets .txt.
    r = runTvhc(dir, "nope");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Error: File 'nope.txt' not found."), std::string::npos) << r.err;

    writeFile(dir / "ex.txt", exampleSource);
    r = runTvhc(dir, "ex sub/missing/ex.hlp");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot create sub/missing/ex.hlp"), std::string::npos) << r.err;

    // An existing output is overwritten only when the answer is yes.
    writeFile(dir / "ex.h32", "keep");
    // The empty answer is the end of the input, and it counts as a no.
    for (const char *answer : {"n\n", ""}) {
        r = runTvhc(dir, "ex", answer);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("File already exists: ex.h32.  Overwrite? (y/n) "), std::string::npos);
        EXPECT_EQ(readFile(dir / "ex.h32"), "keep");
    }
    r = runTvhc(dir, "ex", "y\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(dir / "ex.h32"), exampleBytes);
}
