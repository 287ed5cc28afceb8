/*
 * Implements what views have in common: geometry, dragging, drawing, cursor, colours, focus,
 * sibling order, events and the shared set of enabled commands. Output is cut to the view by
 * writeView, then carried up the owner chain by putSegment, which drops covered cells and darkens
 * shadowed ones before storing the rest in the screen's cells. Since writeView does nothing
 * without sfExposed, setState updates that bit before it draws. Moves and reorderings narrow the
 * owner's clip, redraw siblings and reset the clip. Events are fetched through the owner and
 * delivered by handleEvent; clearEvent marks one consumed and records by whom.
 */
#include <tvision/views.h>

#include "drivers/screen_buffer.h"
#include "os/clock.h"
#include "top_view.h"

#include <algorithm>
#include <climits>

// Columns to the right, rows down. TProgram::initScreen sets it again: {0, 0} on a display without
// colours, which leaves putSegment no shadow strip to darken, and {2, 1} otherwise.
TPoint shadowSize = {2, 1};
uchar shadowAttr = 0x08;

Boolean TView::showMarkers = False;
uchar TView::errorAttr = 0xCF;
Boolean TView::commandSetChanged = False;

static TCommandSet initialCommands()
{
    TCommandSet s;
    for (int i = 0; i < 256; ++i)
        s.enableCmd(i);
    s.disableCmd(cmZoom);
    s.disableCmd(cmClose);
    s.disableCmd(cmResize);
    s.disableCmd(cmNext);
    s.disableCmd(cmPrev);
    return s;
}

// Built during static initialisation, whose order across source files is not fixed. TMenuItem asks
// commandEnabled in its constructor, so menu items should not be global objects.
TCommandSet TView::curCommandSet = initialCommands();

TView::TView(const TRect &bounds)
    : next(nullptr), options(0), eventMask(evMouseDown | evKeyDown | evCommand), state(sfVisible),
      cursor{0, 0}, growMode(0), dragMode(dmLimitLoY), helpCtx(hcNoContext), owner(nullptr)
{
    setBounds(bounds);
}

TView::~TView() {}

void TView::shutDown()
{
    // Hiding comes first, while owner is still set, so that setState can repaint what lay behind;
    // after the removal there is no owner to do it through.
    hide();
    if (owner)
        owner->remove(this);
    TObject::shutDown();
}

// Geometry

void TView::setBounds(const TRect &bounds)
{
    origin = bounds.a;
    size = bounds.b - bounds.a;
}

TRect TView::getBounds() const
{
    return TRect(origin, origin + size);
}

TRect TView::getExtent() const
{
    return TRect(0, 0, size.x, size.y);
}

TRect TView::getClipRect() const
{
    // These bounds and the owner's clip are both in the owner's coordinates, so they are
    // intersected there and only then moved into the view's own.
    TRect clip = getBounds();
    if (owner)
        clip.intersect(owner->clip);
    clip.move(-origin.x, -origin.y);
    return clip;
}

TPoint TView::makeGlobal(TPoint source)
{
    // Begins with this view's own origin: point (3, 0) in a view at (5, 2), inside a window at
    // (10, 4), becomes (18, 6) if the groups above sit at (0, 0).
    for (TView *v = this; v; v = v->owner)
        source += v->origin;
    return source;
}

TPoint TView::makeLocal(TPoint source)
{
    for (TView *v = this; v; v = v->owner)
        source -= v->origin;
    return source;
}

Boolean TView::mouseInView(TPoint mouse)
{
    return getExtent().contains(makeLocal(mouse));
}

Boolean TView::containsMouse(TEvent &event)
{
    return (state & sfVisible) && mouseInView(event.mouse.where);
}

void TView::sizeLimits(TPoint &min, TPoint &max)
{
    min = {0, 0};
    if (owner)
        max = owner->size;
    else
        max = {INT_MAX, INT_MAX};
}

static int rangeLimit(int v, int lo, int hi)
{
    // If lo exceeds hi, lo wins: 50 limited to 16..10 gives 16. A minimum size therefore holds
    // even in an owner too small for it.
    return std::max(lo, std::min(v, hi));
}

void TView::calcBounds(TRect &bounds, TPoint delta)
{
    bounds = getBounds();
    // s is the owner's new size and s - d the old one. With gfGrowRel an edge keeps its
    // proportion, rounded: an owner going from 80 to 100 columns takes an edge at 40 to (40 * 100
    // + 40) / 80 = 50. An old size of 0 would divide by zero, so the edge then just shifts by d.
    auto grow = [this](int &v, int s, int d) {
        if ((growMode & gfGrowRel) && s - d != 0)
            v = (v * s + ((s - d) >> 1)) / (s - d);
        else
            v += d;
    };
    int sx = owner ? owner->size.x : 0, sy = owner ? owner->size.y : 0;
    if (growMode & gfGrowLoX) grow(bounds.a.x, sx, delta.x);
    if (growMode & gfGrowHiX) grow(bounds.b.x, sx, delta.x);
    if (growMode & gfGrowLoY) grow(bounds.a.y, sy, delta.y);
    if (growMode & gfGrowHiY) grow(bounds.b.y, sy, delta.y);
    // The limits bound only a size the grow mode changed. A size it leaves alone
    // is kept, so a dialog a shrinking terminal cannot hold is clipped meanwhile
    // and whole again when the terminal grows back, not cut for good.
    TPoint minLim, maxLim;
    sizeLimits(minLim, maxLim);
    if (bounds.b.x - bounds.a.x != size.x)
        bounds.b.x = bounds.a.x + rangeLimit(bounds.b.x - bounds.a.x, minLim.x, maxLim.x);
    if (bounds.b.y - bounds.a.y != size.y)
        bounds.b.y = bounds.a.y + rangeLimit(bounds.b.y - bounds.a.y, minLim.y, maxLim.y);
    // A view placed centred stays centred along an axis its grow mode leaves
    // alone: the owner's new size centres it again, shrinking or growing.
    if (!owner)
        return;
    // A length of 41 in a room of 80 gives a = 39 / 2 = 19 and b = 60. A view longer than the room
    // starts at a negative position and sticks out on both sides.
    auto centre = [](int &a, int &b, int room) {
        const int len = b - a;
        a = (room - len) / 2;
        b = a + len;
    };
    if ((options & ofCenterX) && !(growMode & (gfGrowLoX | gfGrowHiX)))
        centre(bounds.a.x, bounds.b.x, sx);
    if ((options & ofCenterY) && !(growMode & (gfGrowLoY | gfGrowHiY)))
        centre(bounds.a.y, bounds.b.y, sy);
}

void TView::changeBounds(const TRect &bounds)
{
    setBounds(bounds);
    // Draws the view in its new place only. Repainting what it left is up to the caller, as locate
    // does.
    drawView();
}

void TView::locate(TRect &bounds)
{
    TPoint minLim, maxLim;
    sizeLimits(minLim, maxLim);
    bounds.b.x = bounds.a.x + rangeLimit(bounds.b.x - bounds.a.x, minLim.x, maxLim.x);
    bounds.b.y = bounds.a.y + rangeLimit(bounds.b.y - bounds.a.y, minLim.y, maxLim.y);
    TRect old = getBounds();
    // Compared after clamping, so a drag that merely pushes against a size limit repaints nothing.
    if (bounds == old)
        return;
    changeBounds(bounds);
    if (owner && (state & sfVisible)) {
        // Repaint what the move uncovered, the view's shadow included.
        TRect r = old;
        // Old bounds (0, 0, 10, 5) and new (2, 1, 12, 6) join to (0, 0, 12, 6); a shadow of {2, 1}
        // extends that to (0, 0, 14, 7), which takes in the old shadow and the new one.
        r.Union(bounds);
        if (state & sfShadow)
            r.b += shadowSize;
        drawUnderRect(r, nullptr);
    }
}

void TView::moveTo(int x, int y)
{
    TRect r(x, y, x + size.x, y + size.y);
    locate(r);
}

void TView::growTo(int x, int y)
{
    TRect r(origin.x, origin.y, origin.x + x, origin.y + y);
    locate(r);
}

void TView::moveGrow(TPoint p, TPoint s, TRect &limits, TPoint minSize, TPoint maxSize, uchar mode)
{
    // The size is settled first because the position limits below are worked out from it.
    s.x = rangeLimit(s.x, minSize.x, maxSize.x);
    s.y = rangeLimit(s.y, minSize.y, maxSize.y);
    // Keeps at least one column within the limits: for 0 to 80 and a width of 20, x stays in -19
    // to 79. dmLimitLoX raises the low end to 0 and dmLimitHiX lowers the high end to 60. The high
    // limit is applied last, so a view wider than the limits keeps its right edge inside and loses
    // the left.
    p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
    p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
    if (mode & dmLimitLoX) p.x = std::max(p.x, limits.a.x);
    if (mode & dmLimitLoY) p.y = std::max(p.y, limits.a.y);
    if (mode & dmLimitHiX) p.x = std::min(p.x, limits.b.x - s.x);
    if (mode & dmLimitHiY) p.y = std::min(p.y, limits.b.y - s.y);
    TRect r(p.x, p.y, p.x + s.x, p.y + s.y);
    locate(r);
}

void TView::change(uchar mode, TPoint delta, TPoint &p, TPoint &s, ushort ctrlState)
{
    // Shift chooses between moving and growing; a key whose action the mode does not allow leaves
    // both p and s as they are.
    if ((mode & dmDragMove) && !(ctrlState & kbShift))
        p += delta;
    else if ((mode & dmDragGrow) && (ctrlState & kbShift))
        s += delta;
}

void TView::dragView(TEvent &event, uchar mode, TRect &limits, TPoint minSize, TPoint maxSize)
{
    const TRect dragStart = getBounds();
    setState(sfDragging, True);
    if (event.what == evMouseDown) {
        if (mode & dmDragMove) {
            // Offset from the pointer to the view's corner. It stays constant during the drag, so
            // adding it turns each pointer position into the new origin, in the owner's
            // coordinates.
            TPoint p = origin - event.mouse.where;
            do {
                event.mouse.where += p;
                moveGrow(event.mouse.where, size, limits, minSize, maxSize, mode);
                event.mouse.where -= p;
            } while (mouseEvent(event, evMouseMove));
        }
    } else {
        // Keyboard drag: arrows step (Ctrl: by 8 across, 4 down), Home/End/PgUp/PgDn
        // jump to the limits, Enter keeps, Esc restores.
        TRect saveBounds = getBounds();
        for (;;) {
            // Read afresh for each key, so a step starts from where the limits left the view and
            // not from where the last key tried to put it.
            TPoint p = origin, s = size;
            keyEvent(event);
            const ushort ctrlState = event.keyDown.controlKeyState;
            switch (event.keyDown.keyCode & 0xFF00) {
            case kbLeft: change(mode, {-1, 0}, p, s, ctrlState); break;
            case kbRight: change(mode, {1, 0}, p, s, ctrlState); break;
            case kbUp: change(mode, {0, -1}, p, s, ctrlState); break;
            case kbDown: change(mode, {0, 1}, p, s, ctrlState); break;
            case kbCtrlLeft: change(mode, {-8, 0}, p, s, ctrlState); break;
            case kbCtrlRight: change(mode, {8, 0}, p, s, ctrlState); break;
            case kbCtrlUp: change(mode, {0, -4}, p, s, ctrlState); break;
            case kbCtrlDown: change(mode, {0, 4}, p, s, ctrlState); break;
            case kbHome: p.x = limits.a.x; break;
            case kbEnd: p.x = limits.b.x - s.x; break;
            case kbPgUp: p.y = limits.a.y; break;
            case kbPgDn: p.y = limits.b.y - s.y; break;
            default: break;
            }
            if (event.keyDown.keyCode == kbEnter)
                break;
            if (event.keyDown.keyCode == kbEsc) {
                locate(saveBounds);
                break;
            }
            moveGrow(p, s, limits, minSize, maxSize, mode);
        }
    }
    setState(sfDragging, False);
    // Where the operator put it, it stays: no longer centred on a resize.
    if (getBounds() != dragStart)
        options &= ~ofCentered;
}

// Visibility and drawing

void TView::hide()
{
    if (state & sfVisible)
        setState(sfVisible, False);
}

void TView::show()
{
    if (!(state & sfVisible))
        setState(sfVisible, True);
}

void TView::draw()
{
    TDrawBuffer b;
    b.moveChar(0, ' ', getColor(1), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

Boolean TView::exposed()
{
    return (state & sfExposed) && size.x > 0 && size.y > 0;
}

void TView::drawView()
{
    if (exposed()) {
        draw();
        drawCursor();
    }
}

void TView::drawHide(TView *lastView)
{
    // setState has already cleared sfVisible, so for a focused view this hides the cursor.
    drawCursor();
    drawUnderView(Boolean(state & sfShadow), lastView);
}

void TView::drawShow(TView *lastView)
{
    drawView();
    // The shadow falls on views behind this one; they must be drawn again for putSegment to darken
    // their cells.
    if (state & sfShadow)
        drawUnderView(True, lastView);
}

void TView::drawUnderRect(TRect &r, TView *lastView)
{
    if (!owner)
        return;
    // Redraws from the view just behind this one; those in front need nothing, as putSegment skips
    // cells they cover. The clip is reset to the full extent, not to its earlier value, so this
    // must not run inside another narrowed repaint of the same owner.
    owner->clip.intersect(r);
    owner->drawSubViews(nextView(), lastView);
    owner->clip = owner->getExtent();
}

void TView::drawUnderView(Boolean doShadow, TView *lastView)
{
    TRect r = getBounds();
    if (doShadow)
        r.b += shadowSize;
    drawUnderRect(r, lastView);
}

// Cursor

void TView::blockCursor() { setState(sfCursorIns, True); }
void TView::normalCursor() { setState(sfCursorIns, False); }
void TView::showCursor() { setState(sfCursorVis, True); }
void TView::hideCursor() { setState(sfCursorVis, False); }

void TView::setCursor(int x, int y)
{
    cursor = {x, y};
    drawCursor();
}

void TView::drawCursor()
{
    if (state & sfFocused)
        resetCursor();
}

void TView::resetCursor()
{
    const ushort need = sfVisible | sfCursorVis | sfFocused;
    if ((state & need) == need) {
        TView *p = this;
        TPoint c = cursor;
        // Each turn checks that c lies inside p, converts it to the owner's coordinates and looks
        // for a visible sibling in front of p at that spot. Only a point that passes at each level
        // up to the root is shown; otherwise the cursor is hidden where it stands.
        for (;;) {
            if (c.x < 0 || c.x >= p->size.x || c.y < 0 || c.y >= p->size.y)
                break;
            c += p->origin;
            TGroup *g = p->owner;
            if (!g) {
                tvscreen::setCursor(c, (state & sfCursorIns) ? csBlock : csNormal);
                return;
            }
            if (!(g->state & sfVisible))
                break;
            bool covered = false;
            for (TView *s = g->first(); s && s != p; s = s->next)
                if ((s->state & sfVisible) && s->getBounds().contains(c)) {
                    covered = true;
                    break;
                }
            if (covered)
                break;
            p = g;
        }
    }
    tvscreen::setCursor(tvscreen::cursorPos(), csHidden);
}

// Writing

namespace {

uchar shadowed(uchar attr)
{
    // With the default shadowAttr of 0x08, a cell whose high nibble is already 0 would keep it and
    // hardly show the shadow, so it gets 0x80 instead: 0x1F becomes 0x08, but 0x07 becomes 0x80.
    return (attr & 0xF0) == 0 ? 0x80 : shadowAttr;
}

// Carries one row segment [x1, x2) of g's coordinates up the owner chain,
// skipping what siblings in front of `from` cover and darkening what their
// shadows fall on. buf[0] is the cell for column bx.
void putSegment(TGroup *g, TView *from, TView *sib, int y, int x1, int x2, const ushort *buf, int bx,
                bool inShadow)
{
    for (; sib && sib != from; sib = sib->next) {
        if (!(sib->state & sfVisible))
            continue;
        const int sx = sib->origin.x, sy = sib->origin.y, sw = sib->size.x, sh = sib->size.y;
        // A covered stretch is dropped and the rest goes through the same sibling again. With the
        // segment [0, 30) and a sibling on columns 10 to 19, [0, 10) and [20, 30) remain; neither
        // overlaps it now, so the second pass reaches the shadow test.
        if (y >= sy && y < sy + sh && x1 < sx + sw && x2 > sx) {
            // The uncovered pieces may still lie in this sibling's shadow.
            if (x1 < sx)
                putSegment(g, from, sib, y, x1, sx, buf, bx, inShadow);
            if (x2 > sx + sw)
                putSegment(g, from, sib, y, sx + sw, x2, buf, bx, inShadow);
            return;
        }
        // A segment already in shadow skips this, as darkening does not add up, but later siblings
        // can still cover it.
        if ((sib->state & sfShadow) && !inShadow) {
            int s1 = 0, s2 = 0;
            // For a sibling of 10 by 5 at (10, 3) and a shadow of {2, 1}, the right strip is
            // columns 20 and 21 on rows 4 to 7, and the bottom strip columns 12 to 21 on row 8.
            if (y >= sy + shadowSize.y && y < sy + sh) {
                s1 = sx + sw;
                s2 = sx + sw + shadowSize.x;
            } else if (y >= sy + sh && y < sy + sh + shadowSize.y) {
                s1 = sx + shadowSize.x;
                s2 = sx + sw + shadowSize.x;
            }
            if (s1 < s2 && x1 < s2 && x2 > s1) {
                const int m1 = std::max(x1, s1), m2 = std::min(x2, s2);
                // The pieces go on with sib->next, since this sibling has been dealt with; only
                // the middle one carries the shadow further.
                if (x1 < m1)
                    putSegment(g, from, sib->next, y, x1, m1, buf, bx, false);
                putSegment(g, from, sib->next, y, m1, m2, buf, bx, true);
                if (m2 < x2)
                    putSegment(g, from, sib->next, y, m2, x2, buf, bx, false);
                return;
            }
        }
    }
    if (y < g->clip.a.y || y >= g->clip.b.y)
        return;
    x1 = std::max(x1, g->clip.a.x);
    x2 = std::min(x2, g->clip.b.x);
    if (x1 >= x2)
        return;
    const int ox = g->origin.x, oy = g->origin.y;
    if (g->owner) {
        // In the owner's coordinates g is now the view to get past. bx moves by the same ox as the
        // columns, so buf[x - bx] still finds the same cell.
        putSegment(g->owner, g, g->owner->first(), y + oy, x1 + ox, x2 + ox, buf, bx + ox, inShadow);
        return;
    }
    const int sy2 = y + oy;
    if (sy2 < 0 || sy2 >= TScreen::screenHeight)
        return;
    TScreenCell *row = tvscreen::cells() + std::size_t(sy2) * TScreen::screenWidth;
    for (int x = x1; x < x2; ++x) {
        const int sx2 = x + ox;
        if (sx2 < 0 || sx2 >= TScreen::screenWidth)
            continue;
        const ushort cell = buf[x - bx];
        uchar attr = uchar(cell >> 8);
        row[sx2].ch = uchar(cell & 0xFF);
        row[sx2].attr = inShadow ? shadowed(attr) : attr;
    }
}

} // namespace

void TView::writeView(short x, short y, short count, const ushort *b)
{
    if (!(state & sfExposed) || y < 0 || y >= size.y)
        return;
    // The start may be negative: with x = -3 and a count of 10 the visible part begins at column
    // 0. The uncut x is still passed as the buffer's column, so that column takes b[3].
    int x1 = std::max<int>(x, 0), x2 = std::min<int>(x + count, size.x);
    if (x1 >= x2)
        return;
    if (owner)
        putSegment(owner, this, owner->first(), y + origin.y, x1 + origin.x, x2 + origin.x, b,
                   x + origin.x, false);
    else {
        // The root group itself: its coordinates are the screen's.
        const int sy = y + origin.y;
        if (sy < 0 || sy >= TScreen::screenHeight)
            return;
        TScreenCell *row = tvscreen::cells() + std::size_t(sy) * TScreen::screenWidth;
        for (int i = x1; i < x2; ++i) {
            const int sx = i + origin.x;
            if (sx >= 0 && sx < TScreen::screenWidth) {
                row[sx].ch = uchar(b[i - x] & 0xFF);
                row[sx].attr = uchar(b[i - x] >> 8);
            }
        }
    }
}

void TView::writeBuf(short x, short y, short w, short h, const void *b)
{
    const ushort *cells = static_cast<const ushort *>(b);
    for (int i = 0; i < h; ++i)
        writeView(x, short(y + i), w, cells + std::size_t(w) * i);
}

void TView::writeBuf(short x, short y, short w, short h, const TDrawBuffer &b)
{
    writeBuf(x, y, w, h, b.data);
}

void TView::writeLine(short x, short y, short w, short h, const void *b)
{
    const ushort *cells = static_cast<const ushort *>(b);
    // The pointer does not advance, so every row shows the same cells; writeBuf moves on by w
    // cells per row.
    for (int i = 0; i < h; ++i)
        writeView(x, short(y + i), w, cells);
}

void TView::writeLine(short x, short y, short w, short h, const TDrawBuffer &b)
{
    writeLine(x, y, w, h, b.data);
}

void TView::writeChar(short x, short y, char c, uchar color, short count)
{
    if (count <= 0)
        return;
    TDrawBuffer b;
    b.moveChar(0, c, mapColor(color), ushort(std::min<int>(count, maxViewWidth)));
    writeView(x, y, short(std::min<int>(count, maxViewWidth)), b.data);
}

void TView::writeStr(short x, short y, const char *str, uchar color)
{
    if (!str)
        return;
    TDrawBuffer b;
    ushort n = b.moveStr(0, str, mapColor(color));
    writeView(x, y, short(n), b.data);
}

// Colours

TPalette &TView::getPalette() const
{
    static TPalette none(nullptr, 0);
    return none;
}

uchar TView::mapColor(uchar color)
{
    // Index 0 is an error at any level, and so is an index beyond a palette's length. If this
    // view's palette holds 8 at entry 1, colour 1 becomes 8, and the next palette up is asked for
    // its entry 8; what is left after the root is the attribute.
    if (color == 0)
        return errorAttr;
    const TView *v = this;
    do {
        TPalette &p = v->getPalette();
        if (p[0] != 0) {
            if (color > p[0])
                return errorAttr;
            color = p[color];
            if (color == 0)
                return errorAttr;
        }
        v = v->owner;
    } while (v);
    return color;
}

ushort TView::getColor(ushort color)
{
    ushort pair = 0;
    // A high byte of 0 means a single colour and stays 0, where mapColor would return errorAttr.
    // 0x0301 maps 3 into the high byte and 1 into the low.
    if (color >> 8)
        pair = ushort(mapColor(uchar(color >> 8)) << 8);
    return ushort(pair | mapColor(uchar(color & 0xFF)));
}

// State and focus

Boolean TView::getState(ushort aState) const
{
    return (state & aState) == aState;
}

void TView::setState(ushort aState, Boolean enable)
{
    if (enable)
        state |= aState;
    else
        state &= ~aState;
    if (!owner)
        return;
    // Compares the whole argument, so several bits passed at once are stored but trigger none of
    // the work below. Pass such states one at a time.
    switch (aState) {
    case sfVisible:
        // Must come before drawShow, because drawView does nothing until sfExposed is set. Under
        // an owner that is not exposed the bit is left alone.
        if (owner->state & sfExposed)
            setState(sfExposed, enable);
        if (enable)
            drawShow(nullptr);
        else
            drawHide(nullptr);
        if (options & ofSelectable)
            owner->resetCurrent();
        break;
    case sfCursorVis:
    case sfCursorIns:
        drawCursor();
        break;
    case sfShadow:
        // Asks for the shadow area whether the bit went on or off, since a shadow just removed has
        // to be painted over as well.
        drawUnderView(True, nullptr);
        break;
    case sfFocused:
        resetCursor();
        message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
        break;
    }
}

void TView::select()
{
    if (!(options & ofSelectable) || !owner)
        return;
    if (options & ofTopSelect)
        makeFirst();
    else
        owner->setCurrent(this, normalSelect);
}

Boolean TView::focus()
{
    if (state & (sfSelected | sfModal))
        return True;
    if (!owner)
        return True;
    // Focus is gained from the outermost group inwards, and a refusal at any level stops it there.
    // The owner's current view is asked before select, while it can still hold on to the focus.
    if (!owner->focus())
        return False;
    TView *cur = owner->current;
    if (cur && (cur->options & ofValidate) && !cur->valid(cmReleasedFocus))
        return False;
    select();
    return True;
}

// Z-order

TView *TView::prev()
{
    TView *p = this;
    // The ring has no back links, so this walks all the way round. The view must be in a group, or
    // the walk never meets it again.
    while (p->next != this)
        p = p->next;
    return p;
}

TView *TView::nextView()
{
    if (!owner || this == owner->last)
        return nullptr;
    return next;
}

TView *TView::prevView()
{
    if (!owner || this == owner->first())
        return nullptr;
    return prev();
}

void TView::makeFirst()
{
    if (owner)
        putInFrontOf(owner->first());
}

void TView::putInFrontOf(TView *Target)
{
    // Nothing to do if the view is already in place. A null Target stands for the back: for the
    // last view nextView is null too, and the two match. A Target from another group is ignored.
    if (!owner || Target == this || Target == nextView() || (Target && Target->owner != owner))
        return;
    TGroup *g = owner;
    g->removeView(this);
    g->insertView(this, Target);
    if (state & sfVisible) {
        TRect r = getBounds();
        if (state & sfShadow)
            r.b += shadowSize;
        g->clip.intersect(r);
        g->drawSubViews(g->first(), nullptr);
        g->clip = g->getExtent();
        if (options & ofSelectable)
            g->resetCurrent();
    }
}

TView *TView::TopView()
{
    // A running execView decides; without one it is the nearest modal view from here upwards, or
    // null if there is none.
    if (TheTopView)
        return TheTopView;
    TView *p = this;
    while (p && !(p->state & sfModal))
        p = p->owner;
    return p;
}

// Events

void TView::clearEvent(TEvent &event)
{
    event.what = evNothing;
    // message returns this pointer to the sender, which is how a broadcast learns who answered it.
    event.message.infoPtr = this;
}

void TView::getEvent(TEvent &event)
{
    if (owner)
        owner->getEvent(event);
    else
        event.what = evNothing;
}

void TView::putEvent(TEvent &event)
{
    if (owner)
        owner->putEvent(event);
}

Boolean TView::eventAvail()
{
    // A look: the wait for input ends at once (a wake-up used up by it is
    // asked for again by the idle() that follows).
    TEventQueue::wakeAt(os::nowNs());
    TEvent event;
    getEvent(event);
    // Put back so that the next getEvent delivers it. TProgram keeps just one such event, and a
    // later putEvent replaces it.
    if (event.what != evNothing)
        putEvent(event);
    return event.what != evNothing;
}

void TView::handleEvent(TEvent &event)
{
    // The first click on an unselected view selects it and is used up by that. With ofFirstClick
    // it stays alive for the view to act on, unless the focus was refused.
    if (event.what == evMouseDown && !(state & (sfSelected | sfDisabled)) && (options & ofSelectable))
        if (!focus() || !(options & ofFirstClick))
            clearEvent(event);
}

void TView::keyEvent(TEvent &event)
{
    // Other events are fetched and dropped. The owner chain must end in a source of events: a view
    // without an owner gets evNothing each time and never leaves this loop.
    do
        getEvent(event);
    while (event.what != evKeyDown);
}

Boolean TView::mouseEvent(TEvent &event, ushort mask)
{
    // The release is let through whatever the mask, so a tracking loop ends when the button goes
    // up, even if the caller did not ask for it.
    do
        getEvent(event);
    while (!(event.what & (mask | evMouseUp)));
    return event.what != evMouseUp;
}

void TView::endModal(ushort command)
{
    // A plain view run modally (a menu) ends by itself: do not hand the call back to it.
    TView *top = TopView();
    if (top && top != this)
        top->endModal(command);
}

ushort TView::execute()
{
    return cmCancel;
}

ushort TView::getHelpCtx()
{
    if (state & sfDragging)
        return hcDragging;
    return helpCtx;
}

Boolean TView::valid(ushort)
{
    return True;
}

ushort TView::dataSize() { return 0; }
void TView::getData(void *) {}
void TView::setData(void *) {}
void TView::awaken() {}

// Commands

Boolean TView::commandEnabled(ushort command)
{
    return command > 255 || curCommandSet.has(command);
}

void TView::disableCommands(TCommandSet &commands)
{
    // Tested before the set changes, since afterwards the difference is gone. The old flag is kept
    // in the expression so that a call without effect cannot erase an earlier change not yet
    // broadcast.
    commandSetChanged = commandSetChanged || !(curCommandSet & commands).isEmpty();
    curCommandSet.disableCmd(commands);
}

void TView::enableCommands(TCommandSet &commands)
{
    commandSetChanged = commandSetChanged || (curCommandSet & commands) != commands;
    curCommandSet.enableCmd(commands);
}

void TView::disableCommand(ushort command)
{
    commandSetChanged = commandSetChanged || curCommandSet.has(command);
    curCommandSet.disableCmd(command);
}

void TView::enableCommand(ushort command)
{
    commandSetChanged = commandSetChanged || !curCommandSet.has(command);
    curCommandSet.enableCmd(command);
}

void TView::getCommands(TCommandSet &commands)
{
    commands = curCommandSet;
}

void TView::setCommands(TCommandSet &commands)
{
    commandSetChanged = commandSetChanged || curCommandSet != commands;
    curCommandSet = commands;
}

void TView::setCmdState(TCommandSet &commands, Boolean enable)
{
    if (enable)
        enableCommands(commands);
    else
        disableCommands(commands);
}

void *message(TView *receiver, ushort what, ushort command, void *infoPtr)
{
    if (!receiver)
        return nullptr;
    TEvent event;
    event.what = what;
    event.message.command = command;
    event.message.infoPtr = infoPtr;
    receiver->handleEvent(event);
    // A handler that sets only what to evNothing, without clearEvent, hands the sender its own
    // infoPtr back; if that was null, the answer looks the same as no answer.
    return event.what == evNothing ? event.message.infoPtr : nullptr;
}
