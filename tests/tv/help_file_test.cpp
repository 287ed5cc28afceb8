// Reading help files: the worked example of the format, line wrapping, and
// damaged files of every kind, which must fail cleanly and never crash.
#include "help_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

using namespace helpfix;

namespace {

// They own what their pointers point to: a copy would free it twice.
static_assert(!std::is_copy_constructible_v<THelpFile> && !std::is_copy_assignable_v<THelpFile>);
static_assert(!std::is_copy_constructible_v<THelpTopic> && !std::is_copy_assignable_v<THelpTopic>);
static_assert(!std::is_copy_constructible_v<THelpIndex> && !std::is_copy_assignable_v<THelpIndex>);

std::unique_ptr<THelpTopic> topicOf(const std::vector<std::pair<std::string, bool>> &paras)
{
    auto t = std::make_unique<THelpTopic>();
    for (const auto &[text, wrap] : paras) {
        auto *p = new TParagraph;
        p->wrap = wrap;
        p->size = ushort(text.size());
        p->text = new char[text.size() + 1];
        std::memcpy(p->text, text.data(), text.size());
        t->addParagraph(p);
    }
    return t;
}

std::vector<std::string> lines(THelpTopic *t, int width)
{
    t->setWidth(width);
    std::vector<std::string> out;
    for (int i = 1; i <= t->numLines(); ++i)
        out.push_back(line(t, i));
    return out;
}

void patch32(std::string &b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

TEST(HelpFile, WorkedExampleReadsBack)
{
    TempFolder dir;
    writeFile(dir / "ex.h32", exampleBytes);
    bool failed;
    std::unique_ptr<THelpFile> f(openHelp(dir / "ex.h32", failed));
    ASSERT_FALSE(failed);

    std::unique_ptr<THelpTopic> intro(f->getTopic(3));
    EXPECT_EQ(lines(intro.get(), 46),
              (std::vector<std::string>{" Intro", "", "See the other\xFFtopic for more."}));
    TPoint loc;
    uchar len;
    int ref;
    intro->getCrossRef(0, loc, len, ref);
    EXPECT_EQ(loc, (TPoint{8, 3}));
    EXPECT_EQ(len, 11);
    EXPECT_EQ(ref, 12);

    EXPECT_EQ(lines(intro.get(), 12),
              (std::vector<std::string>{" Intro", "", "See the", "other\xFFtopic", "for more."}));
    intro->getCrossRef(0, loc, len, ref);
    EXPECT_EQ(loc, (TPoint{0, 4}));

    for (int ctx : {12, 13}) {
        std::unique_ptr<THelpTopic> other(f->getTopic(ctx));
        EXPECT_EQ(lines(other.get(), 46), std::vector<std::string>{"Other text."});
    }
    // Contexts without a topic, also outside the index and negative.
    for (int ctx : {0, 1, 2, 4, 11, 14, 19, 20, 0xFF27, -1}) {
        std::unique_ptr<THelpTopic> none(f->getTopic(ctx));
        EXPECT_EQ(lines(none.get(), 46), (std::vector<std::string>{"", noHelpLine})) << ctx;
        EXPECT_EQ(none->getNumCrossRefs(), 0);
    }
}

TEST(HelpTopic, WrapsParagraphsToTheWidth)
{
    struct Case {
        std::string text;
        bool wrap;
        int width;
        std::vector<std::string> expected;
        int longest;
    } cases[] = {
        // a word wider than the width is cut hard
        {"aaaaaaaaaaaaaaa ", true, 5, {"aaaaa", "aaaaa", "aaaaa"}, 5},
        // two blanks at a break: the next line starts with one
        {"abc  de ", true, 3, {"abc", " de"}, 3},
        // leading LFs are empty lines; a keyword's 0xFF never breaks
        {"\n\nab\xFF" "cd ef ", true, 5, {"", "", "ab\xFF" "cd", "ef"}, 5},
        // unwrapped lines keep their breaks, however wide
        {" one long unwrapped line\n two\n", false, 5, {" one long unwrapped line", " two"}, 24},
        // width 0 (a topic just read) does not wrap
        {"a b c ", true, 0, {"a b c"}, 5},
    };
    for (const Case &c : cases) {
        auto t = topicOf({{c.text, c.wrap}});
        EXPECT_EQ(lines(t.get(), c.width), c.expected) << c.text;
        EXPECT_EQ(t->longestLineWidth(), c.longest) << c.text;
    }
    auto t = topicOf({{"x ", true}});
    EXPECT_EQ(line(t.get(), 0), "");
    EXPECT_EQ(line(t.get(), 2), "");
}

// Adding and placing keywords takes time in proportion to their number: a
// topic of 100000 takes milliseconds (it took minutes when every one copied
// the array and scanned the lines).
TEST(HelpTopic, ManyKeywordsAreAddedAndPlacedInLinearTime)
{
    const int n = 100000;
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<THelpTopic> t(manyKeywords(n));
    t->setWidth(46);
    ASSERT_EQ(t->getNumCrossRefs(), n);
    ASSERT_EQ(t->numLines(), n);
    for (int i = 0; i < n; ++i) {
        TPoint loc;
        uchar len;
        int ref;
        t->getCrossRef(i, loc, len, ref);
        ASSERT_EQ(loc, (TPoint{0, i + 1})) << i;
        ASSERT_EQ(ref, i);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(HelpTopic, CrossReferenceOutsideTheTextIsNotPlaced)
{
    auto t = topicOf({{"short ", true}});
    t->addCrossRef({7, 40, 3});
    t->setWidth(46);
    TPoint loc;
    uchar len;
    int ref;
    t->getCrossRef(0, loc, len, ref);
    EXPECT_EQ(loc.y, 0);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(ref, 7);
    t->getCrossRef(5, loc, len, ref);   // no such reference
    EXPECT_EQ(loc.y, 0);
}

// A damaged file either cannot be opened as a help file (the stream reports
// failure, so the program shows its error box) ...
TEST(HelpFile, DamagedHeaderOrIndexFailsTheStream)
{
    struct Case {
        const char *what;
        std::string bytes;
    };
    std::vector<Case> cases;
    auto with = [](auto change) {
        std::string b = exampleBytes;
        change(b);
        return b;
    };
    cases.push_back({"empty file", ""});
    cases.push_back({"magic only", exampleBytes.substr(0, 5)});
    cases.push_back({"shorter than its header", exampleBytes.substr(0, 11)});
    cases.push_back({"header without index", exampleBytes.substr(0, 12)});
    cases.push_back({"wrong signature", with([](std::string &b) { b[3] = 'X'; })});
    cases.push_back({"index past the end", with([](std::string &b) { patch32(b, 8, 0x7FFFFFF0); })});
    cases.push_back({"index position negative", with([](std::string &b) { patch32(b, 8, 0xFFFFFFFF); })});
    cases.push_back({"index inside the header", with([](std::string &b) { patch32(b, 8, 4); })});
    cases.push_back({"index points at a topic", with([](std::string &b) { patch32(b, 8, 0x0C); })});
    cases.push_back({"index count too large", with([](std::string &b) { b[0x92] = '\xFF'; b[0x93] = '\xFF'; })});
    cases.push_back({"file cut in the index", exampleBytes.substr(0, 0xB0)});
    cases.push_back({"unknown class", with([](std::string &b) { b[0x91] = 'y'; })});
    cases.push_back({"bad object start", with([](std::string &b) { b[0x86] = '('; })});
    cases.push_back({"bad object end", with([](std::string &b) { b[0xE4] = 0; })});
    cases.push_back({"garbage", std::string(300, '\x5A')});

    TempFolder dir;
    for (const Case &c : cases) {
        writeFile(dir / "bad.hlp", c.bytes);
        bool failed;
        std::unique_ptr<THelpFile> f(openHelp(dir / "bad.hlp", failed));
        EXPECT_TRUE(failed) << c.what;
        // Used anyway, it shows "no help" and leaves the file alone.
        std::unique_ptr<THelpTopic> t(f->getTopic(3));
        EXPECT_EQ(line(t.get(), 2), noHelpLine) << c.what;
        f.reset();
        EXPECT_EQ(readFile(dir / "bad.hlp"), c.bytes) << c.what;
    }
}

// ... or, when only a topic is damaged, shows "no help" for that context
// while the others still read.
TEST(HelpFile, DamagedTopicShowsNoHelp)
{
    struct Case {
        const char *what;
        std::size_t at;
        std::uint32_t value;
        int width;   // 4 for an int field, 2 for a paragraph size, 1 for a byte
    } cases[] = {
        {"topic past the end", 0xA0, 0x7FFFFFF0, 4},
        {"topic inside the header", 0xA0, 5, 4},
        {"topic position is the index", 0xA0, 0x85, 4},
        {"paragraph count huge", 0x19, 0x7FFFFFFF, 4},
        {"paragraph count negative", 0x19, 0xFFFFFFFF, 4},
        {"paragraph longer than the file", 0x2A, 0xFFFF, 2},
        {"reference count huge", 0x4F, 0x7FFFFFFF, 4},
        {"reference count negative", 0x4F, 0x80000000, 4},
        {"keyword beyond the text", 0x57, 0x1000, 4},
        {"keyword offset zero", 0x57, 0, 4},
        {"keyword runs past the text", 0x5B, 0xFF, 1},
        {"bad topic end", 0x5C, 0, 1},
        {"wrong topic class", 0x0F, 'X', 1},
    };
    TempFolder dir;
    for (const Case &c : cases) {
        std::string b = exampleBytes;
        for (int i = 0; i < c.width; ++i)
            b[c.at + std::size_t(i)] = char((c.value >> (8 * i)) & 0xFF);
        writeFile(dir / "bad.hlp", b);
        bool failed;
        std::unique_ptr<THelpFile> f(openHelp(dir / "bad.hlp", failed));
        ASSERT_FALSE(failed) << c.what;
        std::unique_ptr<THelpTopic> t(f->getTopic(3));
        EXPECT_EQ(line(t.get(), 2), noHelpLine) << c.what;
        std::unique_ptr<THelpTopic> other(f->getTopic(12));
        EXPECT_EQ(line(other.get(), 1), "Other text.") << c.what;
        EXPECT_FALSE(!*f->stream) << c.what;
    }
}

TEST(HelpFile, MissingFileShowsNoHelpAndCreatesNothing)
{
    TempFolder dir;
    bool failed;
    std::unique_ptr<THelpFile> f(openHelp(dir / "none.hlp", failed));
    EXPECT_TRUE(failed);
    std::unique_ptr<THelpTopic> t(f->getTopic(0));
    EXPECT_EQ(line(t.get(), 2), noHelpLine);
    f.reset();
    EXPECT_FALSE(fs::exists(dir / "none.hlp"));
}

TEST(ObjectStream, PrimitivesRoundTripAndReadsPastTheEndFail)
{
    TempFolder dir;
    {
        fpstream out((dir / "s.bin").c_str(), std::ios::out);
        ASSERT_TRUE(out.good());
        out << 'A' << short(-2) << int(-3) << 70000L << 1.5;
        out.writeWord(0xBEEF);
        out.writeString("abc");
        out.writeString(nullptr);
        out.writeString(std::string(300, 'x').c_str());
        out.open((dir / "other.bin").c_str(), std::ios::out);   // already open
        EXPECT_TRUE(out.fail());
    }
    std::string bytes = readFile(dir / "s.bin");
    EXPECT_EQ(bytes.substr(0, 7), fromHex("41 fe ff fd ff ff ff"));   // little-endian
    EXPECT_EQ(bytes.size(), 1 + 2 + 4 + sizeof(long) + 8 + 2 + 4 + 1 + 255);

    fpstream in((dir / "s.bin").c_str(), std::ios::in);
    char c;
    short s;
    int i;
    long l;
    double d;
    in >> c >> s >> i >> l >> d;
    EXPECT_EQ(c, 'A');
    EXPECT_EQ(s, -2);
    EXPECT_EQ(i, -3);
    EXPECT_EQ(l, 70000L);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(in.readWord(), 0xBEEF);
    std::unique_ptr<char[]> str(in.readString());
    EXPECT_STREQ(str.get(), "abc");
    EXPECT_EQ(in.readString(), nullptr);
    char buf[10];
    EXPECT_STREQ(in.readString(buf, sizeof buf), "xxxxxxxxx");   // the rest is skipped
    EXPECT_TRUE(in.good());

    // Past the end: what could not be read is zero and the stream fails.
    int past = -1;
    in >> past;
    EXPECT_EQ(past, 0);
    EXPECT_TRUE(in.fail());
    EXPECT_TRUE(in.eof());
    EXPECT_TRUE(!in);

    // A string longer than what is left.
    writeFile(dir / "short.bin", "\x20" "ab");
    fpstream shortIn((dir / "short.bin").c_str(), std::ios::in);
    EXPECT_EQ(shortIn.readString(buf, sizeof buf), nullptr);
    EXPECT_TRUE(shortIn.fail());

    fpstream missing((dir / "missing.bin").c_str(), std::ios::in);
    EXPECT_TRUE(missing.bad());
    EXPECT_EQ(static_cast<void *>(missing), nullptr);
}
