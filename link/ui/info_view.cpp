/*
 * Draws the progress window on which a transfer writes its lines. Text goes straight to the view
 * through writeLine and is stored nowhere, so repainting the frame is all that cls needs to erase
 * it. openInfoView and closeInfoView bracket the window's life.
 */
#define Uses_TView
#define Uses_TDrawBuffer
#define Uses_TProgram
#define Uses_TDeskTop
#include <tvision/tv.h>

#include "link/ui/info_view.h"

#include <cstring>

namespace {

const ushort boxAttr = 0x70;

} // namespace

TInfoView::TInfoView(const TRect &bounds) : TView(bounds) {}

void TInfoView::draw()
{
    const int w = size.x, h = size.y;
    TDrawBuffer b;
    for (int y = 0; y < h; ++y) {
        b.moveChar(0, ' ', boxAttr, ushort(w));
        if (y == 0 || y == h - 1) {
            // The guard keeps the count from wrapping: at a width of 1, w - 2 is -1, which as a
            // ushort is 65535.
            b.moveChar(1, char(0xC4), boxAttr, ushort(w > 2 ? w - 2 : 0));
            b.moveChar(0, char(y == 0 ? 0xDA : 0xC0), boxAttr, 1);
            b.moveChar(ushort(w - 1), char(y == 0 ? 0xBF : 0xD9), boxAttr, 1);
        } else {
            b.moveChar(0, char(0xB3), boxAttr, 1);
            b.moveChar(ushort(w - 1), char(0xB3), boxAttr, 1);
        }
        writeLine(0, short(y), short(w), 1, b);
    }
}

void TInfoView::update()
{
    drawView();
}

void TInfoView::kiir(int x, int y, ushort attr, const char *text)
{
    if (!text)
        return;
    std::size_t n = std::strlen(text);
    if (n > std::size_t(maxViewWidth))
        n = maxViewWidth;
    TDrawBuffer b;
    b.moveStr(0, text, uchar(attr));
    writeLine(short(x), short(y), short(n), 1, b);
}

void TInfoView::cls()
{
    drawView();
}

TInfoView *openInfoView()
{
    TInfoView *v = new TInfoView(TRect(10, 5, 60, 10));
    v->setState(sfShadow, True);
    // Set before insert, which does the centring; of the bounds above only the size, 50 by 5,
    // counts.
    v->options = ofBuffered | ofCentered;
    TProgram::deskTop->insert(v);
    return v;
}

void closeInfoView(TInfoView *v)
{
    if (v)
        TObject::destroy(v);
}
