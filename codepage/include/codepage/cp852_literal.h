#ifndef CODEPAGE_CP852_LITERAL_H
#define CODEPAGE_CP852_LITERAL_H

// "Hétfő"_cp: the code-page-852 bytes of a UTF-8 literal, made at compile
// time, so program texts stay readable in the sources and tables of them are
// constant-initialised. A character the code page lacks does not compile.
// ASCII, control bytes included ("\x03", "\n"), passes through unchanged.

#include <cstddef>

#include "codepage/codepage.h"

namespace codepage {

template <std::size_t N>
struct FixedUtf8 {
    char text[N] {};

    constexpr FixedUtf8(const char (&s)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            text[i] = s[i];
    }
    constexpr FixedUtf8(const char8_t (&s)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            text[i] = char(s[i]);
    }
};

namespace literal_detail {

// The byte for the character at s, or -1; used tells how many bytes it took.
constexpr int byteAt(const char *s, std::size_t n, std::size_t &used)
{
    char32_t c = 0;
    used = decodeUtf8(s, n, c);
    if (c < 0x80)
        return int(c);
    return fromUnicode(c);
}

constexpr bool encodable(const char *s, std::size_t n)
{
    for (std::size_t i = 0; i < n;) {
        std::size_t used = 0;
        if (byteAt(s + i, n - i, used) < 0)
            return false;
        i += used;
    }
    return true;
}

constexpr std::size_t encodedLength(const char *s, std::size_t n)
{
    std::size_t len = 0;
    for (std::size_t i = 0; i < n; ++len) {
        std::size_t used = 0;
        byteAt(s + i, n - i, used);
        i += used;
    }
    return len;
}

template <std::size_t M>
struct Bytes {
    char b[M] {};
};

template <FixedUtf8 S>
struct Encoded {
    static constexpr std::size_t inputLength = sizeof(S.text) - 1;
    static_assert(encodable(S.text, inputLength),
                  "the text holds a character that code page 852 has no byte for");

    static constexpr std::size_t length = encodedLength(S.text, inputLength);

    static constexpr Bytes<length + 1> make()
    {
        Bytes<length + 1> out;
        std::size_t o = 0;
        for (std::size_t i = 0; i < inputLength;) {
            std::size_t used = 0;
            out.b[o++] = char(byteAt(S.text + i, inputLength - i, used));
            i += used;
        }
        out.b[o] = '\0';
        return out;
    }

    static constexpr Bytes<length + 1> bytes = make();
};

} // namespace literal_detail
} // namespace codepage

template <codepage::FixedUtf8 S>
constexpr const char *operator""_cp()
{
    return codepage::literal_detail::Encoded<S>::bytes.b;
}

#endif
