#ifndef CODEPAGE_CODEPAGE_H
#define CODEPAGE_CODEPAGE_H

// The PC character set of the program: code page 852, with the code page 437
// glyphs (arrows, bullets, triangles) for the control bytes 0x00-0x1F and 0x7F,
// as they appear on a PC text screen. Byte 0x00 shows as a blank.

#include <cstddef>
#include <string>
#include <string_view>

namespace codepage {

inline constexpr char32_t toUnicode[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
};

// The byte for a Unicode character, or -1 where the code page has none.
// Control glyphs are not mapped back: typed text never contains them.
constexpr int fromUnicode(char32_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return int(c);
    for (int b = 0x80; b < 0x100; ++b)
        if (toUnicode[b] == c)
            return b;
    return -1;
}

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that starts
// none (a continuation byte, C0 and C1 which could only start overlong
// forms, F5-FF which would go past U+10FFFF).
constexpr std::size_t utf8Length(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xF0 && lead < 0xF5) return 4;
    return 0;
}

// Whether the byte after a lead byte may follow it: a continuation byte, in
// the narrower range that keeps out overlong forms (E0, F0), surrogates (ED)
// and values past U+10FFFF (F4).
constexpr bool utf8SecondOk(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return (second & 0xC0) == 0x80;
    }
}

// Decodes one UTF-8 sequence at s (n bytes available). Returns the number of
// bytes used (at least 1 when n > 0); an invalid or cut sequence yields
// U+FFFD for one byte.
constexpr std::size_t decodeUtf8(const char *s, std::size_t n, char32_t &out)
{
    if (n == 0) { out = 0; return 0; }
    unsigned char c0 = static_cast<unsigned char>(s[0]);
    std::size_t len = utf8Length(c0);
    if (len == 1) { out = c0; return 1; }
    if (len == 0 || len > n || !utf8SecondOk(c0, static_cast<unsigned char>(s[1]))) { out = 0xFFFD; return 1; }
    char32_t v = len == 2 ? (c0 & 0x1F) : len == 3 ? (c0 & 0x0F) : (c0 & 0x07);
    for (std::size_t i = 1; i < len; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) != 0x80) { out = 0xFFFD; return 1; }
        v = (v << 6) | (c & 0x3F);
    }
    out = v;
    return len;
}

// Appends the UTF-8 form of c to out (a string-like with push_back).
template <class Str>
void appendUtf8(Str &out, char32_t c)
{
    if (c < 0x80) out.push_back(char(c));
    else if (c < 0x800) { out.push_back(char(0xC0 | (c >> 6))); out.push_back(char(0x80 | (c & 0x3F))); }
    else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// A single-byte text as UTF-8: ASCII as it is (control bytes included: the
// code page's glyphs for them are screen pictures, and a line break is a
// line break), each byte 0x80-0xFF as high[byte - 0x80] names it.
inline std::string singleByteToUtf8(std::string_view bytes, const char32_t *high)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out.push_back(c);
        else
            appendUtf8(out, high[b - 0x80]);
    }
    return out;
}

// A UTF-8 text in code page 852; a character the code page lacks becomes '?'.
inline std::string utf8ToCp852(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c;
        i += decodeUtf8(utf8.data() + i, utf8.size() - i, c);
        const int b = fromUnicode(c);
        out.push_back(b < 0 ? '?' : char(b));
    }
    return out;
}

} // namespace codepage

#endif
