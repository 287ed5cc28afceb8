/*
 * Draws a push button with a shadow and turns clicks, hot keys and broadcasts into its command.
 * The ways of activating it all end in press(), which broadcasts the command to the owner or
 * queues it as an evCommand event. The bfDefault bit in flags is fixed, while amDefault says
 * whether the button answers cmDefault right now; that role moves between buttons through
 * cmGrabDefault and cmReleaseDefault. Drawing reads state and amDefault, so the handlers redraw
 * after changing them.
 */
#include <tvision/button.h>

#include <algorithm>
#include <cctype>

namespace {

const char markerSelected[2] = {char(0xAF), char(0xAE)};   // » «
const char markerDefault[2] = {char(0x1A), char(0x1B)};    // → ←

} // namespace

TButton::TButton(const TRect &bounds, const char *aTitle, ushort aCommand, ushort aFlags)
    : TView(bounds), title(newStr(aTitle)), command(aCommand), flags(uchar(aFlags)),
      amDefault(Boolean(aFlags & bfDefault))
{
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    // Without this bit the button would miss cmDefault, the default hand-over and
    // cmCommandSetChanged.
    eventMask |= evBroadcast;
    if (!commandEnabled(aCommand))
        state |= sfDisabled;
}

TButton::~TButton()
{
    delete[] title;
}

TPalette &TButton::getPalette() const
{
    static TPalette palette(cpButton, sizeof(cpButton) - 1);
    return palette;
}

void TButton::setTitle(const char *aTitle)
{
    // Copy first: aTitle may point into the old caption.
    const char *copy = newStr(aTitle);
    delete[] title;
    title = copy;
    drawView();
}

void TButton::draw()
{
    drawState(False);
}

void TButton::drawTitle(TDrawBuffer &b, int s, int shift, ushort color)
{
    if (!title)
        return;
    // With s = 9 and a caption of 4 cells the centred start is 1 + (9 - 4 - 1) / 2 = 3; a
    // left-justified one starts at 2. Pressing adds one column.
    int start = 1 + ((flags & bfLeftJust) ? 1 : std::max(1, (s - cstrlen(title) - 1) / 2)) + shift;
    // The caption stays inside the body: never over the shadow column.
    int end = shift ? size.x : s;
    // On a narrow button start can reach end, and the width would then wrap round as a ushort.
    if (start < end)
        b.moveCStr(ushort(start), title, color, ushort(end - start));
}

void TButton::drawState(Boolean down)
{
    if (size.x <= 0 || size.y <= 0)
        return;
    // Disabled wins over selected, and selected over default. The low byte of each pair colours
    // the caption, the high byte its hot letter.
    ushort cButton;
    if (state & sfDisabled)
        cButton = getColor(0x0404);
    else if ((state & sfActive) && (state & sfSelected))
        cButton = getColor(0x0703);
    else if ((state & sfActive) && amDefault)
        cButton = getColor(0x0602);
    else
        cButton = getColor(0x0501);
    const ushort cShadow = getColor(8);
    const int s = size.x - 1;
    // A button two rows high has its caption on row 0. Height 1 gives -1, and the loop then draws
    // no body row at all.
    const int titleRow = size.y / 2 - 1;
    const int shift = down ? 1 : 0;

    TDrawBuffer b;
    for (int y = 0; y <= size.y - 2; ++y) {
        b.moveChar(0, ' ', cButton, ushort(size.x));
        b.putAttribute(0, cShadow);
        // Pressed, the shadow colour takes the two left columns and the right one keeps the button
        // colour, so the body seems to move one cell right.
        if (down)
            b.putAttribute(1, cShadow);
        else {
            b.putAttribute(ushort(s), cShadow);
            // The top cell is a lower half block, so the shadow starts half a row below the
            // button's edge; the rows under it use full blocks.
            b.putChar(ushort(s), showMarkers ? ' ' : (y == 0 ? 0xDC : 0xDB));
        }
        if (y == titleRow)
            drawTitle(b, s, shift, cButton);
        if (showMarkers && s > 1) {
            b.putChar(ushort(1 + shift), '[');
            b.putChar(ushort(s - 1 + shift), ']');
            if (y == titleRow && !down) {
                const char *m = nullptr;
                if ((state & sfActive) && (state & sfSelected))
                    m = markerSelected;
                else if ((state & sfActive) && amDefault)
                    m = markerDefault;
                if (m) {
                    b.putChar(0, uchar(m[0]));
                    b.putChar(ushort(s), uchar(m[1]));
                }
            }
        }
        writeLine(0, short(y), short(size.x), 1, b);
    }
    // The first two cells stay blank to set the shadow off to the right.
    b.moveChar(0, ' ', cShadow, ushort(std::min(2, size.x)));
    if (size.x > 2)
        b.moveChar(2, (down || showMarkers) ? ' ' : char(0xDF), cShadow, ushort(size.x - 2));
    writeLine(0, short(size.y - 1), short(size.x), 1, b);
}

void TButton::press()
{
    message(owner, evBroadcast, cmRecordHistory, nullptr);
    // The broadcast reaches its receivers before message() returns, while putEvent() only leaves
    // the command for a later round of the event loop. Both carry this, so a receiver can tell
    // which button sent it.
    if (flags & bfBroadcast)
        message(owner, evBroadcast, command, this);
    else {
        TEvent e;
        e.what = evCommand;
        e.message.command = command;
        e.message.infoPtr = this;
        putEvent(e);
    }
}

void TButton::makeDefault(Boolean enable)
{
    // A bfDefault button never asks for the role: it gives it up when another button gains focus
    // and takes it back when that button loses it, both in handleEvent().
    if (flags & bfDefault)
        return;
    message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    amDefault = enable;
    drawView();
}

void TButton::setState(ushort aState, Boolean enable)
{
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive))
        drawView();
    if (aState & sfFocused)
        makeDefault(enable);
}

// As the classic framework: a key presses at once, no timer. The event is
// cleared first, since a broadcast press may destroy the button.
void TButton::pressFromKey(TEvent &event)
{
    clearEvent(event);
    press();
}

void TButton::handleEvent(TEvent &event)
{
    TRect clickRect = getExtent();
    // Leaves out the shadow and the left edge: a 10 by 2 button reacts on columns 1 to 8 of row 0.
    clickRect.a.x++;
    clickRect.b.x--;
    clickRect.b.y--;

    if (event.what == evMouseDown && !clickRect.contains(makeLocal(event.mouse.where))) {
        clearEvent(event);
        return;
    }
    // Plain view handling: a click focuses the button and goes on.
    TView::handleEvent(event);

    switch (event.what) {
    case evMouseDown: {
        if (state & sfDisabled) {
            clearEvent(event);
            break;
        }
        // While tracking, the right column counts too.
        TRect trackRect = clickRect;
        trackRect.b.x++;
        Boolean down = False;
        do {
            Boolean inside = trackRect.contains(makeLocal(event.mouse.where));
            // Redraws only when the pointer crosses the edge. As down starts False, the first pass
            // draws the button pressed.
            if (inside != down) {
                down = inside;
                drawState(down);
            }
        } while (mouseEvent(event, evMouseMove));
        if (down) {
            drawState(False);
            clearEvent(event);
            press();
        } else
            clearEvent(event);
        break;
    }
    case evKeyDown: {
        const ushort code = event.keyDown.keyCode;
        if (code == 0)
            break;
        const char c = hotKey(title);
        const uchar ch = event.keyDown.charScan.charCode;
        // Alt with the hot letter works without focus. The bare letter counts only in
        // post-process, after the focused view had its chance, so typing into an input line
        // presses nothing. Space needs the focus.
        if ((c != 0 && code == getAltCode(c)) ||
            (c != 0 && owner && owner->phase == phPostProcess && ch != 0 &&
             char(std::toupper(ch)) == c) ||
            ((state & sfFocused) && ch == ' '))
            pressFromKey(event);
        break;
    }
    case evBroadcast:
        switch (event.message.command) {
        case cmDefault:
            if (amDefault && !(state & sfDisabled)) {
                clearEvent(event);
                press();
            }
            break;
        case cmGrabDefault:
        case cmReleaseDefault:
            if (flags & bfDefault) {
                amDefault = Boolean(event.message.command == cmReleaseDefault);
                drawView();
            }
            break;
        case cmCommandSetChanged: {
            const Boolean disabled = !commandEnabled(command);
            if (disabled != Boolean(state & sfDisabled)) {
                setState(sfDisabled, disabled);
                // setState() redraws by itself only for sfSelected and sfActive, so a change of
                // sfDisabled needs this call.
                drawView();
            }
            break;
        }
        }
        break;
    }
}
