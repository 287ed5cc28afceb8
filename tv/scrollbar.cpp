/*
 * Implements a scroll bar that turns mouse, wheel and key input into a value within a range. Input
 * handlers work out a target and pass it to setValue; that and the other setters end in setParams,
 * which clamps, redraws and tells the owner when the value changed. Drawing and hit testing share
 * getPos, so the thumb is hit where it is shown. The owner first hears cmScrollBarClicked for user
 * input, then cmScrollBarChanged for each change of value.
 */
#include <tvision/scrollbar.h>

#include <algorithm>
#include <climits>
#include <cstring>

TScrollChars TScrollBar::vChars = {'\x1E', '\x1F', '\xB1', '\xFE', '\xB2'};
TScrollChars TScrollBar::hChars = {'\x11', '\x10', '\xB1', '\xFE', '\xB2'};

namespace {

// A wheel notch moves by this many arrow steps.
const int wheelSteps = 3;

// value + delta without overflow; setParams clamps it to the range.
int offset(int value, long delta)
{
    return int(std::clamp<long>(long(value) + delta, INT_MIN, INT_MAX));
}

Boolean isArrow(int part)
{
    return part == sbLeftArrow || part == sbRightArrow || part == sbUpArrow || part == sbDownArrow;
}

} // namespace

TScrollBar::TScrollBar(const TRect &bounds)
    : TView(bounds), value(0), minVal(0), maxVal(0), pgStep(1), arStep(1)
{
    if (vertical()) {
        // A vertical bar keeps to the owner's right edge and stretches in height; a horizontal one
        // keeps to the bottom edge and stretches in width.
        growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
        std::memcpy(chars, vChars, sizeof chars);
    } else {
        growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
        std::memcpy(chars, hChars, sizeof chars);
    }
    // Wheel events reach a view only if its mask asks for them.
    eventMask |= evMouseWheel;
}

TPalette &TScrollBar::getPalette() const
{
    // The - 1 leaves out the string's terminator, which is not a palette entry.
    static TPalette palette(cpScrollBar, sizeof(cpScrollBar) - 1);
    return palette;
}

int TScrollBar::getSize()
{
    // Two arrows and one thumb cell are the least the arithmetic allows for, so getSize() - 3 is
    // never negative.
    return std::max(3, vertical() ? size.y : size.x);
}

int TScrollBar::getPos()
{
    const long r = long(maxVal) - minVal;
    // An empty range would divide by zero below; the thumb rests in the first track cell.
    if (r <= 0)
        return 1;
    // Adding r / 2 rounds to the nearest cell. With size 25, range 0 to 100 and value 50: (50 * 22
    // + 50) / 100 = 11, plus 1 for the arrow gives cell 12.
    return int(((long(value) - minVal) * (getSize() - 3) + r / 2) / r) + 1;
}

// The value a thumb at cell pos stands for.
int TScrollBar::valueAt(int pos)
{
    const int track = getSize() - 3;
    if (track <= 0)
        return minVal;
    // The inverse of getPos, also rounded. Cell 12 of the same bar gives (11 * 100 + 11) / 22 =
    // 50.
    return int(((long(pos) - 1) * (long(maxVal) - minVal) + track / 2) / track) + minVal;
}

void TScrollBar::draw()
{
    drawPos(getPos());
}

void TScrollBar::drawPos(int pos)
{
    const int s = getSize() - 1;
    TDrawBuffer b;
    b.moveChar(0, chars[0], getColor(2), 1);
    // With nothing to scroll, the track gets its own fill character and no thumb.
    if (maxVal == minVal)
        b.moveChar(1, chars[4], getColor(1), ushort(s - 1));
    else {
        b.moveChar(1, chars[2], getColor(1), ushort(s - 1));
        b.moveChar(ushort(pos), chars[3], getColor(3), 1);
    }
    b.moveChar(ushort(s), chars[1], getColor(2), 1);
    if (vertical())
        writeBuf(0, 0, 1, short(size.y), b);
    else
        writeLine(0, 0, short(size.x), 1, b);
}

int TScrollBar::getPartCode(TPoint local)
{
    TRect hit = getExtent();
    // One cell of tolerance on each side, so a mouse that slips slightly off the bar while held
    // still counts.
    hit.grow(1, 1);
    if (!hit.contains(local))
        return -1;
    const int mark = vertical() ? local.y : local.x;
    const int pos = getPos();
    const int s = getSize() - 1;
    int part;
    // Tested first, because the thumb's cell would otherwise fall into the page area after it.
    if (mark == pos)
        return sbIndicator;
    if (mark < 1)
        part = sbLeftArrow;
    else if (mark < pos)
        part = sbPageLeft;
    else if (mark < s)
        part = sbPageRight;
    else
        part = sbRightArrow;
    // The vertical codes are the horizontal ones in the same order, shifted by sbUpArrow.
    if (vertical())
        part += sbUpArrow;
    return part;
}

int TScrollBar::scrollStep(int part)
{
    // Bit 1 of the part code tells page from arrow, bit 0 forward from back.
    const int step = (part & 2) ? pgStep : arStep;
    return (part & 1) ? step : -step;
}

void TScrollBar::scrollDraw()
{
    message(owner, evBroadcast, cmScrollBarChanged, this);
}

void TScrollBar::setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep)
{
    // A maximum below the minimum is raised to it, since std::clamp needs ordered bounds.
    aMax = std::max(aMax, aMin);
    aValue = std::clamp(aValue, aMin, aMax);
    const int oldValue = value;
    if (oldValue != aValue || minVal != aMin || maxVal != aMax) {
        value = aValue;
        minVal = aMin;
        maxVal = aMax;
        drawView();
        // Sent after the fields are set, so a listener reads the new value and range. A change of
        // range alone redraws without a broadcast.
        if (oldValue != aValue)
            scrollDraw();
    }
    // The steps are stored after the broadcast, so during it a listener still reads the old ones.
    pgStep = aPgStep;
    arStep = aArStep;
}

void TScrollBar::setRange(int aMin, int aMax)
{
    setParams(value, aMin, aMax, pgStep, arStep);
}

void TScrollBar::setStep(int aPgStep, int aArStep)
{
    setParams(value, minVal, maxVal, aPgStep, aArStep);
}

void TScrollBar::setValue(int aValue)
{
    setParams(aValue, minVal, maxVal, pgStep, arStep);
}

// One step at once, another at every auto-repeat while the mouse stays on the arrow.
void TScrollBar::trackArrow(TEvent &event, int part)
{
    do {
        // Leaving the arrow with the button held pauses the scrolling; coming back resumes it.
        if (getPartCode(makeLocal(event.mouse.where)) == part)
            setValue(offset(value, scrollStep(part)));
    } while (mouseEvent(event, evMouseAuto));
}

// The thumb jumps to the mouse and follows it between the arrows; the value follows live.
void TScrollBar::trackThumb(TEvent &event)
{
    const int s = getSize() - 1;
    do {
        TPoint local = makeLocal(event.mouse.where);
        // The thumb stays off both arrow cells. The inner max keeps the clamp's bounds ordered on
        // a very short bar.
        int pos = std::clamp(vertical() ? local.y : local.x, 1, std::max(1, s - 1));
        setValue(valueAt(pos));
    } while (mouseEvent(event, evMouseMove));
}

// Returns False for keys that do not belong to the bar's orientation, so the caller leaves the
// event for others.
Boolean TScrollBar::handleKey(TEvent &event)
{
    const ushort key = ctrlToArrow(event.keyDown.keyCode);
    int target;
    if (vertical()) {
        switch (key) {
        case kbUp: target = offset(value, scrollStep(sbUpArrow)); break;
        case kbDown: target = offset(value, scrollStep(sbDownArrow)); break;
        case kbPgUp: target = offset(value, scrollStep(sbPageUp)); break;
        case kbPgDn: target = offset(value, scrollStep(sbPageDown)); break;
        case kbCtrlPgUp: target = minVal; break;
        case kbCtrlPgDn: target = maxVal; break;
        default: return False;
        }
    } else {
        switch (key) {
        case kbLeft: target = offset(value, scrollStep(sbLeftArrow)); break;
        case kbRight: target = offset(value, scrollStep(sbRightArrow)); break;
        case kbCtrlLeft: target = offset(value, scrollStep(sbPageLeft)); break;
        case kbCtrlRight: target = offset(value, scrollStep(sbPageRight)); break;
        case kbHome: target = minVal; break;
        case kbEnd: target = maxVal; break;
        default: return False;
        }
    }
    // Sent before the value moves, and even if the bar is already at its end.
    message(owner, evBroadcast, cmScrollBarClicked, this);
    setValue(target);
    return True;
}

void TScrollBar::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    switch (event.what) {
    case evMouseDown: {
        message(owner, evBroadcast, cmScrollBarClicked, this);
        const int part = getPartCode(makeLocal(event.mouse.where));
        if (isArrow(part))
            trackArrow(event, part);
        else if (part >= 0)
            trackThumb(event);
        // Cleared even when the press hit no part of the bar.
        clearEvent(event);
        break;
    }
    case evKeyDown:
        // A hidden bar takes no keys, so they stay available to other views.
        if ((state & sfVisible) && handleKey(event))
            clearEvent(event);
        break;
    case evMouseWheel: {
        if (!(state & sfVisible))
            break;
        const uchar back = vertical() ? mwUp : mwLeft;
        const uchar fwd = vertical() ? mwDown : mwRight;
        int dir = 0;
        if (event.mouse.wheel & back)
            dir = -1;
        else if (event.mouse.wheel & fwd)
            dir = 1;
        if (dir != 0) {
            message(owner, evBroadcast, cmScrollBarClicked, this);
            // With an arrow step of 2, one notch moves the value by 6.
            setValue(offset(value, long(dir) * wheelSteps * arStep));
            clearEvent(event);
        }
        break;
    }
    }
}
