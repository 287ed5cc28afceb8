#include "terminal_charset.h"

#include "codepage/codepage.h"
#include "drivers/display_driver.h"

#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>

namespace {

// Plain ASCII for every glyph that has no better form: the letter without its
// accent, a line as - | + =, a shade by how dark it is. Bytes 0x00-0x1F, then
// 0x80-0xFF; 0x20-0x7E are ASCII already and 0x7F is the house.
const char asciiLow[] = " oo*****#oooodd*><|!PS-|^v><L-^v";
const char asciiHigh[] =
    "CueaauccleOoiZAC"
    "ELlooLlSsOUTtLxc"
    "aiouAaZzEe-zCs<>"
    ".:#|+AAES+|++Zz+"
    "++++-+Aa+++++=+*"
    "dDDEdNIIe++# TU "   // half blocks become blank: a shadow's half is no letter
    "OsONnnSsRUrUyYt'"
    "-\",^^S/,o\"'uRr# ";
static_assert(sizeof asciiLow == 33 && sizeof asciiHigh == 129);
const char asciiHouse = '^';

// The VT100 line-drawing character for a glyph; the double lines become
// single ones, the three shades one checker board.
struct AcsPair {
    char32_t u;
    char acs;
};
const AcsPair acsPairs[] = {
    {0x2500, 'q'}, {0x2550, 'q'}, {0x2502, 'x'}, {0x2551, 'x'},
    {0x250C, 'l'}, {0x2554, 'l'}, {0x2510, 'k'}, {0x2557, 'k'},
    {0x2514, 'm'}, {0x255A, 'm'}, {0x2518, 'j'}, {0x255D, 'j'},
    {0x251C, 't'}, {0x2560, 't'}, {0x2524, 'u'}, {0x2563, 'u'},
    {0x252C, 'w'}, {0x2566, 'w'}, {0x2534, 'v'}, {0x2569, 'v'},
    {0x253C, 'n'}, {0x256C, 'n'},
    {0x2591, 'a'}, {0x2592, 'a'}, {0x2593, 'a'}, {0x2588, '0'}, {0x25A0, '0'},
    {0x2666, '`'}, {0x00B0, 'f'}, {0x2022, '~'},
    {0x2191, '-'}, {0x25B2, '-'}, {0x2193, '.'}, {0x25BC, '.'},
    {0x2192, '+'}, {0x25BA, '+'}, {0x2190, ','}, {0x25C4, ','},
};

char acsFor(char32_t u)
{
    for (const AcsPair &p : acsPairs)
        if (p.u == u)
            return p.acs;
    return 0;
}

char asciiFor(unsigned char b)
{
    if (b < 0x20)
        return asciiLow[b];
    if (b < 0x7F)
        return char(b);
    if (b == 0x7F)
        return asciiHouse;
    return asciiHigh[b - 0x80];
}

bool isUtf8Name(const std::string &cs)
{
    std::string n;
    for (char c : cs)
        if (c != '-' && c != '_')
            n.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    return n == "utf8";
}

class Iconv {
public:
    // An empty name opens nothing.
    Iconv(const char *to, const char *from) : cd_(*to ? iconv_open(to, from) : iconv_t(-1)) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(cd_);
    }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;

    bool ok() const { return cd_ != iconv_t(-1); }

    // Converts all of in; false (with errno) when it cannot. out gets the
    // bytes, a stateful encoding's closing shift included.
    bool convert(const std::string &in, std::string &out)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buf[16];
        char *src = const_cast<char *>(in.data());
        std::size_t srcLeft = in.size();
        char *dst = buf;
        std::size_t dstLeft = sizeof buf;
        std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
        if (r != 0 || srcLeft != 0)   // r > 0: an approximation, which we make ourselves
            return false;
        if (iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == std::size_t(-1))
            return false;
        out.assign(buf, std::size_t(dst - buf));
        return true;
    }

private:
    iconv_t cd_;
};

} // namespace

std::string TTerminalCharset::localeCodeset()
{
    if (locale_t loc = newlocale(LC_CTYPE_MASK, "", locale_t(0))) {
        std::string cs = nl_langinfo_l(CODESET, loc);
        freelocale(loc);
        return cs;
    }
    // The locale is not installed here, but its name still says which
    // character set the terminal was set up for ("hu_HU.ISO-8859-2@euro").
    for (const char *var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *v = std::getenv(var);
        if (!v || !*v)
            continue;
        const char *dot = std::strchr(v, '.');
        if (!dot)
            break;
        std::string cs(dot + 1);
        cs = cs.substr(0, cs.find('@'));
        if (!cs.empty())
            return cs;
        break;
    }
    return "ANSI_X3.4-1968";
}

TTerminalCharset::TTerminalCharset(const std::string &codeset, const std::string &acsc)
{
    utf8_ = isUtf8Name(codeset);
    char acsMap[128] = {};
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
        unsigned char k = static_cast<unsigned char>(acsc[i]);
        unsigned char v = static_cast<unsigned char>(acsc[i + 1]);
        if (k < 0x80 && v > 0x20 && v < 0x7F)
            acsMap[k] = char(v);
    }
    Iconv out(utf8_ ? "" : codeset.c_str(), "UTF-8");   // UTF-8 needs no converter
    for (int b = 0; b < 256; ++b) {
        TTerminalGlyph &g = glyphs_[b];
        g = TTerminalGlyph{};
        char32_t u = codepage::toUnicode[b];
        std::string s;
        codepage::appendUtf8(s, u);
        if (utf8_ || u < 0x7F) {
            std::memcpy(g.bytes, s.data(), s.size());
            g.len = static_cast<unsigned char>(s.size());
            continue;
        }
        std::string conv;
        // One byte, and not a C1 control (0x80-0x9F), which a terminal may
        // take for the start of a control sequence.
        if (out.ok() && out.convert(s, conv) && conv.size() == 1) {
            unsigned char c = static_cast<unsigned char>(conv[0]);
            if ((c >= 0x20 && c < 0x7F) || c >= 0xA0) {
                g.bytes[0] = conv[0];
                g.len = 1;
                continue;
            }
        }
        char acs = acsFor(u);
        if (acs && acsMap[static_cast<unsigned char>(acs)]) {
            g.bytes[0] = acsMap[static_cast<unsigned char>(acs)];
            g.len = 1;
            g.acs = true;
            usesAcs_ = true;
            continue;
        }
        g.bytes[0] = asciiFor(static_cast<unsigned char>(b));
        g.len = 1;
    }

    if (utf8_)
        return;
    // Typed bytes: a set in which no byte 0x80-0xFF starts a longer sequence
    // is a single-byte one, and each of its bytes is one character.
    Iconv in("UTF-8", codeset.c_str());
    if (!in.ok())
        return;
    bool any = false;
    for (int b = 0x80; b < 0x100; ++b) {
        std::string conv;
        if (!in.convert(std::string(1, char(b)), conv)) {
            if (errno == EINVAL)
                return;   // an incomplete sequence: a multibyte set
            continue;
        }
        char32_t u;
        if (codepage::decodeUtf8(conv.data(), conv.size(), u) != conv.size())
            continue;
        int cp = codepage::fromUnicode(u);
        if (cp >= 0x20) {
            input_[b - 0x80] = static_cast<unsigned char>(cp);
            any = true;
        }
    }
    singleByteInput_ = any;
}

std::string terminalText(std::string_view cp852)
{
    const TTerminalCharset charset(TTerminalCharset::localeCodeset());
    std::string out;
    for (char c : cp852) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20) {   // a line break is a line break here, not a screen picture
            out.push_back(c);
            continue;
        }
        const TTerminalGlyph &g = charset.glyph(b);
        out.append(g.bytes, g.len);
    }
    return out;
}
