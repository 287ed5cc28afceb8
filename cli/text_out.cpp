#include "text_out.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "codepage/codepage.h"

std::string utf8(std::string_view cp852)
{
    std::string out;
    out.reserve(cp852.size() + cp852.size() / 4);
    for (char c : cp852) {
        const auto b = static_cast<unsigned char>(c);
        // ASCII stays itself, control bytes included: the code page's glyphs
        // for them are screen pictures, and a line break is a line break.
        if (b < 0x80)
            out.push_back(c);
        else
            codepage::appendUtf8(out, codepage::toUnicode[b]);
    }
    return out;
}

void printError(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vector<char> buf(512);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(buf.data(), buf.size(), format, copy);
    va_end(copy);
    if (n >= int(buf.size())) {
        buf.resize(std::size_t(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
    }
    va_end(args);
    // Whatever the command printed so far comes first.
    std::fflush(stdout);
    std::fprintf(stderr, "ora: %s\n", n > 0 ? buf.data() : "");
}
