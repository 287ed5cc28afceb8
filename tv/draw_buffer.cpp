/*
 * Builds one row of screen cells in memory, each a ushort with the character in the low byte and
 * the attribute in the high byte. Writing starts at indent and is cut off at maxViewWidth. The
 * move functions take an attribute of 0 as "keep the colour that is there", while putAttribute()
 * stores 0 like any other value.
 */
#include <tvision/views.h>
#include <utility>

TDrawBuffer::TDrawBuffer()
{
    for (ushort &c : data)
        c = 0x0720;
}

void TDrawBuffer::moveChar(ushort indent, char c, ushort attr, ushort count)
{
    for (int i = indent; i < indent + count && i < maxViewWidth; ++i) {
        // A zero character changes only the colour of the cells.
        if (c)
            data[i] = ushort((data[i] & 0xFF00) | uchar(c));
        if (attr)
            data[i] = ushort((data[i] & 0x00FF) | (uchar(attr) << 8));
    }
}

ushort TDrawBuffer::moveStr(ushort indent, const char *str, ushort attr)
{
    return moveStr(indent, str, attr, maxViewWidth, 0);
}

namespace {

// Copies text into cells from indent on. With tildes, every '~' is not drawn
// and swaps the low and high attribute of the pair.
ushort moveText(ushort *data, ushort indent, const char *str, ushort attrs, ushort maxWidth,
                ushort strOffset, bool tildes)
{
    if (!str)
        return 0;
    // With attrs 0x0402, the text a~b~c shows a and c in 2 and b in 4.
    uchar cur = uchar(attrs & 0xFF);
    uchar other = uchar(attrs >> 8);
    int i = indent;
    int written = 0;
    for (const char *p = str; *p; ++p) {
        if (tildes && *p == '~') {
            std::swap(cur, other);
            continue;
        }
        // The offset counts drawn characters only. Tildes in the skipped part were already handled
        // above, so the visible rest starts in the right colour.
        if (strOffset) {
            --strOffset;
            continue;
        }
        if (written >= maxWidth || i >= maxViewWidth)
            break;
        data[i] = ushort((data[i] & 0xFF00) | uchar(*p));
        if (cur)
            data[i] = ushort((data[i] & 0x00FF) | (cur << 8));
        ++i;
        ++written;
    }
    return ushort(written);
}

} // namespace

ushort TDrawBuffer::moveStr(ushort indent, const char *str, ushort attr, ushort maxWidth, ushort strOffset)
{
    return moveText(data, indent, str, uchar(attr), maxWidth, strOffset, false);
}

ushort TDrawBuffer::moveCStr(ushort indent, const char *str, ushort attrs)
{
    return moveCStr(indent, str, attrs, maxViewWidth, 0);
}

ushort TDrawBuffer::moveCStr(ushort indent, const char *str, ushort attrs, ushort maxWidth, ushort strOffset)
{
    return moveText(data, indent, str, attrs, maxWidth, strOffset, true);
}

void TDrawBuffer::moveBuf(ushort indent, const void *source, ushort attr, ushort count)
{
    const uchar *s = static_cast<const uchar *>(source);
    // The source holds plain characters, one byte per cell, and the one attribute applies to them
    // all.
    for (int k = 0; k < count && indent + k < maxViewWidth; ++k) {
        int i = indent + k;
        data[i] = ushort((data[i] & 0xFF00) | s[k]);
        if (attr)
            data[i] = ushort((data[i] & 0x00FF) | (uchar(attr) << 8));
    }
}

void TDrawBuffer::putAttribute(ushort indent, ushort attr)
{
    if (indent < maxViewWidth)
        data[indent] = ushort((data[indent] & 0x00FF) | (uchar(attr) << 8));
}

void TDrawBuffer::putChar(ushort indent, ushort c)
{
    if (indent < maxViewWidth)
        data[indent] = ushort((data[indent] & 0xFF00) | uchar(c));
}
