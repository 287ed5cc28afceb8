/*
 * Shows a fixed text in a view, wrapped at words and centred on request. draw fetches the text
 * through getText, which limits it to 255 characters, and then fills the view row by row, with p
 * as the reading position carried from one row to the next.
 */
#include <tvision/stattext.h>

#include <algorithm>
#include <cstring>

namespace {

const char centreMark = 3;
const int maxTextLen = 255;

} // namespace

TStaticText::TStaticText(const TRect &bounds, const char *aText) : TView(bounds), text(newStr(aText))
{
    growMode |= gfFixed;
}

TStaticText::~TStaticText()
{
    delete[] text;
}

TPalette &TStaticText::getPalette() const
{
    static TPalette palette(cpStaticText, sizeof(cpStaticText) - 1);
    return palette;
}

// The buffer must hold 256 bytes, terminator included. A null text gives an empty string.
void TStaticText::getText(char *s)
{
    if (!text) {
        s[0] = 0;
        return;
    }
    std::size_t n = std::min<std::size_t>(std::strlen(text), maxTextLen);
    std::memcpy(s, text, n);
    s[n] = 0;
}

// Each row takes whole words while they fit; a word wider than the row is
// cut. The centring mark at a row's start centres rows up to the next newline.
void TStaticText::draw()
{
    const ushort color = getColor(1);
    char s[maxTextLen + 1];
    getText(s);
    const int l = int(std::strlen(s));
    const int w = std::max(size.x, 0);
    int p = 0;
    Boolean center = False;
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', color, ushort(w));
        if (p < l) {
            if (s[p] == centreMark) {
                center = True;
                ++p;
            }
            const int i = p;
            int j;
            // Adds a word per round, with j at the end of the text before it. For "one two three"
            // in 9 columns, p ends at 13 and falls back to j = 7, so the row shows "one two".
            do {
                j = p;
                while (p < l && s[p] == ' ')
                    ++p;
                while (p < l && s[p] != ' ' && s[p] != '\n')
                    ++p;
            } while (p < l && p < i + w && s[p] != '\n');
            if (p > i + w)
                p = j > i ? j : i + w;
            // Six characters centred in 20 columns start at column 7.
            const int x = center ? (w - (p - i)) / 2 : 0;
            b.moveBuf(ushort(x), s + i, color, ushort(p - i));
            // Drops the blanks at the break, so the next row starts with a word.
            while (p < l && s[p] == ' ')
                ++p;
            if (p < l && s[p] == '\n') {
                center = False;
                ++p;
            }
        }
        writeLine(0, short(y), short(w), 1, b);
    }
}
