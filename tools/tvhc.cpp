// tvhc: compiles a help source into a help file and a header of its context
// numbers.
//
//   tvhc [-f] [--cp852] [--strict] source[.txt] [helpfile[.h32] [symbolfile[.h]]]
//
//   -f        overwrite existing outputs without asking
//   --cp852   the source is UTF-8: store its text in code page 852
//   --strict  treat warnings as errors
//
// Source errors go to stderr as "file:line: message" and give exit code 1;
// then no output is left behind, so a build that runs the compiler fails
// cleanly and runs it again next time.

#include <tvision/helpbase.h>
#include "codepage/codepage.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int maxLineLength = 255;
// Highest context number define() accepts; anything larger is a compile error, not a wrap.
const int maxContext = 16379;
// Paragraph sizes are stored through a ushort cast in writeHelp(), so text() must reject anything
// longer or the size would be cut.
const std::size_t maxParagraph = 0xFFFF;

// Thrown for every fatal condition and caught only in main(). A positive line is a source line, 0
// concerns the source as a whole, and -1 is an error with no source position.
struct CompileError {
    int line;
    std::string message;
};

struct Options {
    bool force = false;
    bool cp852 = false;
    bool strict = false;
    std::string source, help, symbols;
};

// The number is the line's place in the source file, not its index in the vector: comment lines
// are dropped but still counted, so messages point at the right line.
struct Line {
    std::string text;
    int number;
};

struct Reference {
    std::size_t offset;   // 0-based, in the topic's whole text
    std::size_t length;
    // Name of the topic to jump to. It is looked up only after the whole source is read, so a
    // reference may precede its topic.
    std::string target;
    int line;
};

struct Paragraph {
    // True for text that may be refilled to the window width, false for lines that keep their
    // breaks.
    bool wrap;
    std::string text;
};

struct Topic {
    std::vector<int> contexts;   // empty: a record no index entry points to
    std::vector<Paragraph> paragraphs;
    std::vector<Reference> refs;
};

// Works in a fixed order: readSource(), compile(), resolve(), then the two writers. Each step
// relies on what the earlier ones stored, and the writers are const because by then the data is
// final.
class Compiler {
public:
    explicit Compiler(const Options &o) : opts(o) {}

    void readSource(const std::string &bytes);
    void compile();
    void resolve();
    void writeHelp(const std::string &path) const;
    void writeSymbols(const std::string &path) const;

    int warnings = 0;

private:
    void warn(int line, const std::string &msg);
    std::string transcode(const std::string &raw, int number) const;
    void header(const Line &l, Topic &t);
    void text(Topic &t);
    std::string scanLine(const Line &l, std::size_t base, Topic &t);
    void define(const std::string &name, long number, int line, Topic &t);

    // Held by reference, so the Options object must outlive the compiler.
    const Options &opts;
    std::vector<Line> lines;
    // Index of the next unread line. compile() and text() share it: text() stops at a header
    // without consuming it, and compile() picks up from there.
    std::size_t next = 0;
    std::vector<Topic> topics;
    std::map<std::string, int> names;
    // Missing target mapped to the line of its first use, so each name is warned about once
    // however often it is referenced.
    std::map<std::string, int> unresolved;
    // Last number given out. A first topic without an explicit number therefore gets 3.
    int counter = 2;
};

void Compiler::warn(int line, const std::string &msg)
{
    std::cerr << opts.source << ':' << line << ": warning: " << msg << '\n';
    ++warnings;
}

std::string Compiler::transcode(const std::string &raw, int number) const
{
    std::string out;
    std::size_t i = 0;
    while (i < raw.size()) {
        char32_t c;
        std::size_t used = codepage::decodeUtf8(raw.data() + i, raw.size() - i, c);
        // The length tells a decoding failure from a genuine U+FFFD in the source, which takes
        // three bytes and goes on to the code page lookup.
        if (c == 0xFFFD && used == 1)
            throw CompileError{number, "invalid UTF-8"};
        if (c < 0x80) {
            out.push_back(char(c));
        } else {
            int b = codepage::fromUnicode(c);
            if (b < 0) {
                // The longest possible result, U+10FFFF, needs nine bytes with its terminator.
                char hex[16];
                std::snprintf(hex, sizeof hex, "U+%04X", unsigned(c));
                throw CompileError{number, std::string("character ") + hex +
                                               " has no code page 852 form"};
            }
            out.push_back(char(b));
        }
        i += used;
    }
    return out;
}

void Compiler::readSource(const std::string &bytes)
{
    std::size_t pos = 0;
    // A byte order mark left in place would become the first token of line one, and a header there
    // would not be recognised.
    if (opts.cp852 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    int number = 0;
    while (pos < bytes.size()) {
        std::size_t lf = bytes.find('\n', pos);
        std::size_t end = lf == std::string::npos ? bytes.size() : lf;
        std::string raw = bytes.substr(pos, end - pos);
        pos = lf == std::string::npos ? bytes.size() : lf + 1;
        ++number;
        // Removing the CR first lets a blank line in a CRLF file count as empty, which text()
        // relies on to separate paragraphs.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // Tested before transcoding, so a comment may hold characters that code page 852 lacks.
        // Being dropped entirely, it does not end a paragraph as a blank line would.
        if (!raw.empty() && raw[0] == ';')
            continue;   // comments vanish wherever they are
        if (opts.cp852)
            raw = transcode(raw, number);
        // Measured after transcoding, when each character is one byte: 200 accented letters take
        // 400 bytes in UTF-8 but pass as 200. The limit also keeps a keyword's length within the
        // uchar that writeHelp() stores.
        if (raw.size() > std::size_t(maxLineLength)) {
            raw.resize(maxLineLength);
            warn(number, "Line longer than 255 characters.");
        }
        lines.push_back({raw, number});
    }
}

// Header tokens: blanks are skipped; a token is a run of letters, digits
// and '_', or one other character.
class Tokens {
public:
    explicit Tokens(const std::string &s) : str(s) {}
    // Returns an empty string at the end of the line, and keeps doing so if called again.
    std::string next()
    {
        while (pos < str.size() && (str[pos] == ' ' || str[pos] == '\t'))
            ++pos;
        if (pos >= str.size())
            return {};
        std::size_t start = pos;
        if (isWord(str[pos]))
            while (pos < str.size() && isWord(str[pos]))
                ++pos;
        else
            ++pos;
        return str.substr(start, pos - start);
    }
    static bool isWord(char c)
    {
        // The cast matters for bytes of 0x80 and above, since isalnum() is undefined for negative
        // values.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    }
    static bool isWordToken(const std::string &t) { return !t.empty() && isWord(t[0]); }

private:
    // Only a reference: the string must live as long as the tokenizer.
    const std::string &str;
    std::size_t pos = 0;
};

// A negative number means "one more than the last". An explicit one also moves the counter, so if
// ".topic A, B=10, C" is the first header it gives A=3, B=10, C=11. Names must be unique, but two
// names may share a number.
void Compiler::define(const std::string &name, long number, int line, Topic &t)
{
    counter = number < 0 ? counter + 1 : int(number);
    if (counter > maxContext)
        throw CompileError{line, "Topic id for topic '" + name + "' exceeds limit of 16379"};
    if (names.count(name))
        throw CompileError{line, "Redefinition of " + name};
    names[name] = counter;
    t.contexts.push_back(counter);
}

// Parses ".topic name[=number], ..." with the word topic in any case. Every name in the list
// becomes a context of the same topic.
void Compiler::header(const Line &l, Topic &t)
{
    Tokens tok(l.text);
    tok.next();   // the '.'
    std::string word = tok.next();
    for (char &c : word)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (word != "topic")
        throw CompileError{l.number, "TOPIC expected"};
    for (;;) {
        std::string name = tok.next();
        if (!Tokens::isWordToken(name))
            throw CompileError{l.number, "Expected topic definition"};
        std::string t2 = tok.next();
        long number = -1;
        if (t2 == "=") {
            std::string digits = tok.next();
            number = 0;
            if (!digits.empty()) {
                for (char c : digits) {
                    if (!std::isdigit(static_cast<unsigned char>(c)))
                        throw CompileError{l.number, "Expected numeric"};
                    // Capping at a million stops a long digit string from overflowing, and the
                    // capped value is still far above maxContext, so define() rejects it.
                    number = std::min(number * 10 + (c - '0'), 1000000L);
                }
                t2 = tok.next();
            } else {
                // Nothing follows the "=", so the number stays 0 and clearing the token ends the
                // list.
                t2.clear();
            }
        }
        define(name, number, l.number, t);
        if (t2 != ",")
            break;   // whatever follows the list is ignored
    }
}

// Copies a text line, turning its references into keywords. base is where
// the line starts in the topic's text.
std::string Compiler::scanLine(const Line &l, std::size_t base, Topic &t)
{
    const std::string &s = l.text;
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '{') {
            out.push_back(s[i++]);
            continue;
        }
        // A doubled brace is a literal one. Only the opening brace needs this in plain text; a
        // lone closing brace outside a reference is copied as it is.
        if (i + 1 < s.size() && s[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // Reads {keyword} or {keyword:name}. Inside, "::" and "}}" stand for one literal
        // character, so {a::b} has the keyword "a:b". Once the name has begun, a single colon
        // belongs to it.
        std::string keyword, name;
        bool inName = false, closed = false;
        std::size_t j = i + 1;
        while (j < s.size()) {
            char c = s[j];
            bool doubled = j + 1 < s.size() && s[j + 1] == c;
            if ((c == '}' || c == ':') && doubled) {
                (inName ? name : keyword).push_back(c);
                j += 2;
            } else if (c == '}') {
                closed = true;
                ++j;
                break;
            } else if (c == ':' && !inName) {
                inName = true;
                ++j;
            } else {
                (inName ? name : keyword).push_back(c);
                ++j;
            }
        }
        // A reference cannot continue on the next line, because each line is scanned by itself.
        if (!closed)
            throw CompileError{l.number, "Unterminated topic reference."};
        if (keyword.empty())
            throw CompileError{l.number, "Empty topic reference."};
        // Positions are taken in the output, not the source, since braces, names and doubled
        // characters shrink the text. With base 10, "See {my topic:Intro}" gives offset 14 and
        // length 8.
        std::size_t at = out.size();
        // 0xFF replaces blanks one for one, so the keyword holds no ordinary space while its
        // length stays valid.
        for (char c : keyword)
            out.push_back(c == ' ' ? char(0xFF) : c);
        t.refs.push_back({base + at, keyword.size(), inName ? name : keyword, l.number});
        i = j;
        // Kept for identical output: after a one-character keyword at the
        // start of the line the rest of the line is taken as it is.
        if (keyword.size() == 1 && at == 0) {
            // For example, in "{A} and {B}" only A becomes a reference; " and {B}" is copied with
            // its braces.
            out.append(s, i, std::string::npos);
            break;
        }
    }
    return out;
}

// Gathers lines into paragraphs up to the next header. A paragraph ends at a blank line or when
// the text switches between wrapped and indented, a leading space marking the latter. Blank lines
// are held back and become newlines at the front of the following paragraph, so those at the end
// of a topic vanish.
void Compiler::text(Topic &t)
{
    // Total size of the finished paragraphs. Adding the current paragraph's size gives scanLine()
    // its base: after "\nHi " (4 bytes), a paragraph opened by one blank line starts its first
    // text at 5.
    std::size_t topicLength = 0;
    int blanks = 0;
    // Points into t.paragraphs, whose push_back may move the elements. It is safe to hold only
    // because a new paragraph is added solely when this is null, and it is then taken afresh.
    Paragraph *para = nullptr;
    auto finish = [&] {
        if (para)
            topicLength += para->text.size();
        para = nullptr;
    };
    while (next < lines.size()) {
        const Line &l = lines[next];
        if (!l.text.empty() && (l.text[0] == '.' || l.text[0] == '\x1A'))
            break;
        ++next;
        if (l.text.empty()) {
            finish();
            ++blanks;
            continue;
        }
        bool wrap = l.text[0] != ' ';
        if (para && para->wrap != wrap)
            finish();
        if (!para) {
            t.paragraphs.push_back({wrap, std::string(std::size_t(blanks), '\n')});
            para = &t.paragraphs.back();
            blanks = 0;
        }
        para->text += scanLine(l, topicLength + para->text.size(), t);
        // Wrapped lines are joined by a space, while the others keep their line break. This byte
        // counts towards later reference offsets too.
        para->text.push_back(wrap ? ' ' : '\n');
        if (para->text.size() > maxParagraph)
            throw CompileError{l.number, "Text too long"};
    }
    finish();
}

void Compiler::compile()
{
    while (next < lines.size()) {
        // Blank lines before a header belong to no topic and are skipped here; those after one are
        // counted by text().
        if (lines[next].text.empty()) {
            ++next;
            continue;
        }
        const Line &first = lines[next++];
        Topic t;
        if (Tokens(first.text).next() == ".")
            header(first, t);
        // Otherwise the line is dropped and the text up to the next header
        // becomes a record that no context points to.
        text(t);
        topics.push_back(std::move(t));
    }
    // writeSymbols() also depends on this check, as it turns the last comma of a non-empty list
    // into the semicolon.
    if (names.empty())
        throw CompileError{0, "No topic defined."};
}

// Runs once all names are known, which is what makes forward references work. Warnings come out in
// order of target name, not of line.
void Compiler::resolve()
{
    for (const Topic &t : topics)
        for (const Reference &r : t.refs)
            if (!names.count(r.target) && !unresolved.count(r.target))
                unresolved[r.target] = r.line;
    for (const auto &[name, line] : unresolved)
        warn(line, "Unresolved forward reference \"" + name + "\"");
}

void Compiler::writeHelp(const std::string &path) const
{
    auto *s = new fpstream(path.c_str(), std::ios::in | std::ios::out | std::ios::trunc);
    if (!*s) {
        delete s;
        throw CompileError{-1, "cannot create " + path};
    }
    auto *file = new THelpFile(*s);
    for (const Topic &t : topics) {
        // Must come before putTopic(): it ties the context to the current write position, where
        // the topic is about to land. Several contexts can thus share one record.
        for (int c : t.contexts)
            file->recordPositionInIndex(c);
        THelpTopic topic;
        for (const Paragraph &p : t.paragraphs) {
            // Allocated on the heap because the topic takes the paragraph over and frees it along
            // with its text.
            auto *tp = new TParagraph;
            tp->wrap = p.wrap;
            tp->size = ushort(p.text.size());
            tp->text = new char[p.text.size() ? p.text.size() : 1];
            std::memcpy(tp->text, p.text.data(), p.text.size());
            topic.addParagraph(tp);
        }
        for (const Reference &r : t.refs) {
            auto it = names.find(r.target);
            // The file counts offsets from 1, so 14 is stored as 15. An unresolved target is
            // written as -1 instead of being left out.
            topic.addCrossRef({it == names.end() ? -1 : it->second, int(r.offset + 1),
                               uchar(r.length)});
        }
        file->putTopic(&topic);
    }
    // Both values have to be read before the delete, which finishes the file and destroys the
    // objects they come from.
    std::uintmax_t expected = std::uintmax_t(file->indexPos) + 16 + 4u * file->index->size;
    bool written = !file->stream->fail();
    delete file;   // writes the index and the header

    // Read it back: what the program will see.
    std::error_code ec;
    // Write errors during the delete cannot be seen on the stream any more, so the size on disk is
    // compared with the expected one.
    bool ok = written && std::filesystem::file_size(path, ec) == expected && !ec;
    if (ok) {
        auto *in = new fpstream(path.c_str(), std::ios::in);
        auto *check = new THelpFile(*in);
        ok = !!*in;
        delete check;
    }
    if (!ok)
        throw CompileError{-1, "cannot write " + path};
}

void Compiler::writeSymbols(const std::string &path) const
{
    std::string out = "const int";
    for (const auto &[name, number] : names) {   // std::map: strcmp order
        std::string hc = "hc" + name;
        out += "\n  " + hc;
        // Pads short names so the equals signs line up: "hcIntro" gets 15 blanks. Longer names
        // simply push theirs to the right.
        if (hc.size() < 22)
            out.append(22 - hc.size(), ' ');
        out += " = " + std::to_string(number) + ",";
    }
    out.back() = ';';
    out += '\n';
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << out;
    // Closing before the test flushes the buffer, so a full disk is noticed here.
    f.close();
    if (!f)
        throw CompileError{-1, "cannot write " + path};
}

// Appends ext to a name without an extension; one that has an extension is kept, or has it swapped
// if replace is set. A dot counts only after the last slash, so "v1.2/guide" has none and becomes
// "v1.2/guide.txt".
std::string withExtension(const std::string &name, const char *ext, bool replace)
{
    std::size_t slash = name.find_last_of('/');
    std::size_t dot = name.find_last_of('.');
    bool has = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (has && !replace)
        return name;
    return (has ? name.substr(0, dot) : name) + ext;
}

bool mayWrite(const std::string &path, bool force)
{
    if (force || !std::filesystem::exists(path))
        return true;
    std::cerr << "File already exists: " << path << ".  Overwrite? (y/n) " << std::flush;
    std::string answer;
    // End of input counts as no, so an unattended run without -f declines to overwrite.
    if (!std::getline(std::cin, answer))
        return false;
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

void usage()
{
    std::cout << "Syntax: tvhc [-f] [--cp852] [--strict] source[.txt] [helpfile[.h32] [symbolfile[.h]]]\n"
                 "  -f        overwrite existing outputs without asking\n"
                 "  --cp852   the source is UTF-8; store its text in code page 852\n"
                 "  --strict  treat warnings as errors\n";
}

} // namespace

int main(int argc, char **argv)
{
    std::cout << "tvhc  help compiler\n";
    Options opts;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-f")
            opts.force = true;
        else if (a == "--cp852")
            opts.cp852 = true;
        else if (a == "--strict")
            opts.strict = true;
        else if (a.size() > 1 && a[0] == '-') {
            std::cerr << "tvhc: unknown option " << a << '\n';
            return 1;
        } else
            files.push_back(a);
    }
    if (files.empty() || files.size() > 3) {
        usage();
        return 1;
    }
    // Each default derives from the name before it: "guide" gives guide.txt, guide.h32 and
    // guide.h.
    opts.source = withExtension(files[0], ".txt", false);
    opts.help = files.size() > 1 ? withExtension(files[1], ".h32", false)
                                 : withExtension(opts.source, ".h32", true);
    opts.symbols = files.size() > 2 ? withExtension(files[2], ".h", false)
                                    : withExtension(opts.help, ".h", true);

    std::ifstream in(opts.source, std::ios::binary);
    if (!in) {
        std::cerr << "Error: File '" << opts.source << "' not found.\n";
        return 1;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();

    // Asked before compiling. A refusal returns here, outside the try block, so the existing files
    // stay untouched.
    if (!mayWrite(opts.help, opts.force) || !mayWrite(opts.symbols, opts.force))
        return 1;

    Compiler c(opts);
    try {
        c.readSource(bytes);
        c.compile();
        c.resolve();
        // Checked before anything is written, but after resolve(), so that unresolved references
        // count as well.
        if (opts.strict && c.warnings)
            throw CompileError{-1, "warnings treated as errors"};
        c.writeHelp(opts.help);
        c.writeSymbols(opts.symbols);
    } catch (const CompileError &e) {
        if (e.line > 0)
            std::cerr << opts.source << ':' << e.line << ": " << e.message << '\n';
        else if (e.line == 0)
            std::cerr << opts.source << ": " << e.message << '\n';
        else
            std::cerr << "tvhc: " << e.message << '\n';
        // Deletes both outputs whichever step failed, including files from an earlier run. The
        // error code overload keeps a file that was never created from raising an exception.
        std::error_code ec;
        std::filesystem::remove(opts.help, ec);
        std::filesystem::remove(opts.symbols, ec);
        return 1;
    }
    return 0;
}
