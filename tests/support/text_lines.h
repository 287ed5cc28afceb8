// Text as the tests read it back: lines, and the characters of a UTF-8 line.
#ifndef TESTS_TEXT_LINES_H
#define TESTS_TEXT_LINES_H

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// Bytes as hex pairs with a blank between: "0D 01 FE".
template <typename Bytes>
std::string hexText(const Bytes &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const auto b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The lines of s, without their line breaks; a last line without one counts.
inline std::vector<std::string> textLines(const std::string &s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The lines of s, each of which must end in a line break.
inline std::vector<std::string> wholeLines(const std::string &s)
{
    std::vector<std::string> out;
    std::size_t a = 0;
    for (std::size_t b; (b = s.find('\n', a)) != std::string::npos; a = b + 1)
        out.push_back(s.substr(a, b - a));
    EXPECT_EQ(a, s.size()) << "the last line has no line break";
    return out;
}

// The characters of a UTF-8 line, colours (ESC ... m) left out.
inline std::vector<std::string> utf8Characters(const std::string &line)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == '\x1b') {
            while (i < line.size() && line[i] != 'm')
                ++i;
            ++i;
            continue;
        }
        std::size_t n = 1;
        while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80)
            ++n;
        out.push_back(line.substr(i, n));
        i += n;
    }
    return out;
}

#endif
