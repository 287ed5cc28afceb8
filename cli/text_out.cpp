/*
 * Converts code page 852 text to UTF-8 and formats the error messages of the commands.
 */
#include "text_out.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "codepage/codepage.h"

std::string utf8(std::string_view cp852)
{
    return codepage::singleByteToUtf8(cp852, codepage::toUnicode + 0x80);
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
    // n leaves out the terminator, so 512 is already too long for 512 bytes and needs 513. The
    // first pass used up copy; args is still unread.
    if (n >= int(buf.size())) {
        buf.resize(std::size_t(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
    }
    va_end(args);
    // Whatever the command printed so far comes first.
    std::fflush(stdout);
    std::fprintf(stderr, "ora: %s\n", n > 0 ? buf.data() : "");
}
