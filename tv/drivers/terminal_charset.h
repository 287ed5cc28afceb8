#ifndef TV_TERMINAL_CHARSET_H
#define TV_TERMINAL_CHARSET_H

// How each code-page-852 byte of a screen cell reaches a terminal whose
// character set the locale names: as that set's own character where it has
// one, else from the terminal's line-drawing set (terminfo acsc) for lines,
// blocks and arrows, else as a plain ASCII stand-in. And, for a single-byte
// set, which code-page-852 byte a typed byte is.

#include <string>

struct TTerminalGlyph {
    char bytes[4];
    unsigned char len;
    bool acs;   // one byte to send between smacs and rmacs
};

class TTerminalCharset {
public:
    // The character set the locale of the environment names (LC_ALL,
    // LC_CTYPE, LANG), as nl_langinfo(CODESET) gives it. Read without
    // setlocale, so the program's own locale stays as it was.
    static std::string localeCodeset();

    // acsc: the terminal's line-drawing pairs; empty when it has none.
    explicit TTerminalCharset(const std::string &codeset, const std::string &acsc = {});

    bool utf8() const { return utf8_; }
    const TTerminalGlyph &glyph(unsigned char b) const { return glyphs_[b]; }
    bool usesAcs() const { return usesAcs_; }

    // True when typed bytes 0x80-0xFF are characters of a single-byte set;
    // typed(b) is then the code-page-852 byte for b, or 0 for none.
    bool singleByteInput() const { return singleByteInput_; }
    unsigned char typed(unsigned char b) const { return b < 0x80 ? b : input_[b - 0x80]; }

private:
    TTerminalGlyph glyphs_[256];
    unsigned char input_[128] = {};
    bool utf8_ = false;
    bool usesAcs_ = false;
    bool singleByteInput_ = false;
};

#endif
