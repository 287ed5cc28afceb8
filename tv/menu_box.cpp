// A pulled-down menu: a framed box of items below its title or parent item.
#include <tvision/menus.h>

#include "menu_colors.h"

#include <algorithm>

namespace {

// The box's place: at the requested top-left if it fits in `bounds`, else
// pushed left and up against their far edges.
TRect boxBounds(const TRect &bounds, TMenu *aMenu)
{
    // Starts with the least width and the two frame rows.
    int w = 10, h = 2;
    for (TMenuItem *p = aMenu ? aMenu->items : nullptr; p; p = p->next) {
        if (p->name) {
            // Six cells go to the margins and frame, three on each side of the text. "~O~pen" with
            // "F3" needs 4 + 6 + 2 + 2 = 14.
            int l = cstrlen(p->name) + 6;
            // Command 0 means a submenu, which needs room for its arrow and has no param to
            // measure.
            if (p->command == 0)
                l += 3;
            else if (p->param)
                l += cstrlen(p->param) + 2;
            w = std::max(w, l);
        }
        ++h;
    }
    TRect r = bounds;
    if (r.a.x + w <= r.b.x)
        r.b.x = r.a.x + w;
    else
        r.a.x = r.b.x - w;
    if (r.a.y + h <= r.b.y)
        r.b.y = r.a.y + h;
    else
        r.a.y = r.b.y - h;
    return r;
}

// Cells 0 and w - 1 stay blank outside the frame; narrow rows drop the parts that would not fit.
void frameRow(TDrawBuffer &b, int w, char left, char fill, char right, uchar attr)
{
    b.moveChar(0, ' ', attr, ushort(w));
    b.putChar(1, uchar(left));
    if (w > 4)
        b.moveChar(2, fill, attr, ushort(w - 4));
    if (w > 2)
        b.putChar(ushort(w - 2), uchar(right));
}

} // namespace

TMenuBox::TMenuBox(const TRect &bounds, TMenu *aMenu, TMenuView *aParentMenu)
    : TMenuView(boxBounds(bounds, aMenu), aMenu, aParentMenu)
{
    state |= sfShadow;
    options |= ofPreProcess;
}

void TMenuBox::draw()
{
    const int w = size.x;
    const uchar frame = tvmenu::plainColor(*this);
    TDrawBuffer b;
    short y = 0;
    frameRow(b, w, '\xDA', '\xC4', '\xBF', frame);
    writeLine(0, y++, short(w), 1, b);
    for (TMenuItem *p = menu ? menu->items : nullptr; p; p = p->next) {
        if (!p->name)
            frameRow(b, w, '\xC3', '\xC4', '\xB4', frame);
        else {
            ushort color = tvmenu::itemColor(*this, p->disabled, p == current);
            frameRow(b, w, '\xB3', ' ', '\xB3', frame);
            if (w > 4)
                b.moveChar(2, ' ', color, ushort(w - 4));
            b.moveCStr(3, p->name, color);
            if (p->command == 0) {
                if (w > 4)
                    b.putChar(ushort(w - 4), 0x10);
            } else if (p->param) {
                // Right-aligned, one blank short of the frame: at width 14, "F3" starts at 9. A
                // start below 3 would run into the left margin, so the hint is dropped.
                int start = w - 3 - cstrlen(p->param);
                if (start >= 3)
                    b.moveCStr(ushort(start), p->param, color);
            }
        }
        writeLine(0, y++, short(w), 1, b);
    }
    frameRow(b, w, '\xC0', '\xC4', '\xD9', frame);
    writeLine(0, y, short(w), 1, b);
}

TRect TMenuBox::getItemRect(TMenuItem *item)
{
    // Row 0 is the frame. Separators count as rows here just as in draw, or the items below them
    // would answer to the wrong line.
    int y = 1;
    for (TMenuItem *p = menu ? menu->items : nullptr; p; p = p->next, ++y)
        if (p == item)
            return TRect(2, y, size.x - 2, y + 1);
    return TRect();
}
