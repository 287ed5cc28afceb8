#ifndef TV_MENU_COLORS_H
#define TV_MENU_COLORS_H

// Colour pairs (text in the low byte, hot letter in the high byte) of the items
// of menu views and the status line, which share one six-entry palette.

#include <tvision/views.h>

namespace tvmenu {

inline ushort itemColor(TView &v, Boolean disabled, Boolean selected)
{
    if (disabled)
        return v.getColor(selected ? 0x0505 : 0x0202);
    return v.getColor(selected ? 0x0604 : 0x0301);
}

// Blanks, frames and hints: the plain text colour.
inline uchar plainColor(TView &v)
{
    return uchar(v.getColor(0x0301) & 0xFF);
}

} // namespace tvmenu

#endif
