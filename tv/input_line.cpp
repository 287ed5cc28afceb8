/*
 * Runs a one-line text editor over a fixed, NUL-terminated buffer. handleEvent brings the
 * positions back into range, then sends mouse presses to handleMouse and keys to handleKey, which
 * move the caret, edit, scroll and redraw. Positions are byte offsets into data, and the selection
 * runs from selStart up to but not including selEnd, so equal values mean none. The first and last
 * columns are kept for scroll arrows, leaving size.x - 2 for text.
 */
#include <tvision/inputline.h>

#include <algorithm>
#include <cstring>

namespace {

const uchar leftArrow = 0x11;    // ◄
const uchar rightArrow = 0x10;   // ►

// Keys that stretch the selection when Shift is held. Other keys that handleKey uses drop the
// selection, with or without Shift.
bool isExtendKey(ushort code)
{
    switch (code) {
    case kbHome:
    case kbEnd:
    case kbLeft:
    case kbRight:
    case kbCtrlLeft:
    case kbCtrlRight:
        return true;
    }
    return false;
}

} // namespace

// limit counts the closing NUL: 81 gives maxLen 80 and a buffer of 81 zeroed bytes. A limit below
// 1 counts as 1, leaving room for the NUL alone.
TInputLine::TInputLine(const TRect &bounds, int limit, TValidator *, ushort)
    : TView(bounds), data(nullptr), maxLen(std::max(limit, 1) - 1), curPos(0), firstPos(0),
      selStart(0), selEnd(0), anchor(0)
{
    data = new char[std::size_t(maxLen) + 1]();
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
}

TInputLine::~TInputLine()
{
    delete[] data;
}

TPalette &TInputLine::getPalette() const
{
    static TPalette palette(cpInputLine, sizeof(cpInputLine) - 1);
    return palette;
}

int TInputLine::length() const
{
    return int(std::strlen(data));
}

// Positions stay inside the text even when code outside rewrote `data`.
void TInputLine::clampPositions()
{
    const int len = length();
    curPos = std::clamp(curPos, 0, len);
    // selStart goes first because it is the lower bound for selEnd. With three bytes of text, a
    // selection of 5 to 8 becomes 3 to 3, which is empty.
    selStart = std::clamp(selStart, 0, len);
    selEnd = std::clamp(selEnd, selStart, len);
    anchor = std::clamp(anchor, 0, len);
    firstPos = std::clamp(firstPos, 0, len);
}

ushort TInputLine::dataSize()
{
    return ushort(maxLen + 1);
}

void TInputLine::getData(void *rec)
{
    std::memcpy(rec, data, std::size_t(maxLen) + 1);
}

// Takes up to maxLen bytes, stopping at a NUL, so a short record is never
// read past its end; the rest of the buffer is cleared.
void TInputLine::setData(void *rec)
{
    const char *src = static_cast<const char *>(rec);
    int n = 0;
    while (n < maxLen && src[n] != 0)
        ++n;
    std::memcpy(data, src, std::size_t(n));
    // Clears through the final NUL position: with maxLen 5 and "abc", n is 3 and bytes 3, 4 and 5
    // become zero.
    std::memset(data + n, 0, std::size_t(maxLen - n) + 1);
    selectAll(True);
}

Boolean TInputLine::valid(ushort)
{
    return True;
}

void TInputLine::selectAll(Boolean enable, Boolean scroll)
{
    selStart = 0;
    curPos = selEnd = enable ? length() : 0;
    anchor = 0;
    // Puts the caret just after the last text column. With curPos 20 and size.x 12, firstPos is
    // 10: bytes 10 to 19 fill columns 1 to 10, and the caret is in column 11.
    if (scroll)
        firstPos = std::max(0, curPos - size.x + 2);
    drawView();
}

void TInputLine::setState(ushort aState, Boolean enable)
{
    TView::setState(aState, enable);
    // As the classic framework: a focus change also scrolls.
    if (aState == sfSelected || (aState == sfActive && (state & sfSelected)))
        selectAll(enable, True);
    else if (aState == sfFocused)
        drawView();
}

// Scrolling right stops once the rest of the text fits in size.x - 2 columns. A delta of 0 gives
// False, which is how handleMouse recognises a click inside the text.
Boolean TInputLine::canScroll(int delta)
{
    if (delta < 0)
        return firstPos > 0;
    if (delta > 0)
        return length() - firstPos > size.x - 2;
    return False;
}

void TInputLine::draw()
{
    const ushort color = (state & sfFocused) ? getColor(2) : getColor(1);
    // Must precede the use of data + firstPos, which could otherwise start beyond a text that has
    // become shorter.
    clampPositions();
    TDrawBuffer b;
    b.moveChar(0, ' ', color, ushort(std::max(size.x, 0)));
    if (size.x > 2)
        b.moveStr(1, data + firstPos, color, ushort(size.x - 2));
    if (canScroll(1) && size.x > 0)
        b.moveChar(ushort(size.x - 1), char(rightArrow), getColor(4), 1);
    if (canScroll(-1))
        b.moveChar(0, char(leftArrow), getColor(4), 1);
    if (state & sfSelected) {
        const int l = std::max(0, selStart - firstPos);
        const int r = std::min(size.x - 2, selEnd - firstPos);
        // Character 0 changes only the colour, so the text stays. With firstPos 10, size.x 12 and
        // selection 5 to 14, l is 0 and r is 4, which colours columns 1 to 4.
        if (l < r)
            b.moveChar(ushort(l + 1), 0, getColor(3), ushort(r - l));
    }
    writeLine(0, 0, short(size.x), short(size.y), b);
    setCursor(curPos - firstPos + 1, 0);
}

// The anchor is the end that stays put and curPos the one that moves. Sorting them keeps selStart
// <= selEnd: anchor 5 and caret 2 give 2 to 5.
void TInputLine::adjustSelectBlock()
{
    if (curPos < anchor) {
        selStart = curPos;
        selEnd = anchor;
    } else {
        selStart = anchor;
        selEnd = curPos;
    }
}

void TInputLine::deleteRange(int from, int to)
{
    const int len = length();
    from = std::clamp(from, 0, len);
    to = std::clamp(to, from, len);
    // The extra byte moves the NUL along. Deleting 1 to 3 from "abcdef" gives "adef", and the two
    // bytes freed at 4 and 5 are then zeroed.
    std::memmove(data + from, data + to, std::size_t(len - to) + 1);
    // Keep the bytes after the text zero, so getData hands out a clean record.
    std::memset(data + len - (to - from), 0, std::size_t(to - from));
}

void TInputLine::deleteSelect()
{
    if (selStart < selEnd) {
        deleteRange(selStart, selEnd);
        curPos = selStart;
        selEnd = selStart;
    }
}

// A word starts at a non-blank after a blank.
int TInputLine::prevWord(int pos) const
{
    // Starts left of pos, so a caret already at a word start goes to the word before. In "one
    // two", 7 leads to 4 and 4 leads to 0.
    for (int i = pos - 1; i > 0; --i)
        if (data[i - 1] == ' ' && data[i] != ' ')
            return i;
    return 0;
}

int TInputLine::nextWord(int pos) const
{
    const int len = length();
    for (int i = pos + 1; i < len; ++i)
        if (data[i - 1] == ' ' && data[i] != ' ')
            return i;
    return len;
}

Boolean TInputLine::insertChar(char c)
{
    const int len = length();
    if (len >= maxLen)
        return False;
    // Shifts the tail with its NUL; the check above guarantees the spare byte this needs.
    std::memmove(data + curPos + 1, data + curPos, std::size_t(len - curPos) + 1);
    data[curPos++] = c;
    return True;
}

int TInputLine::mouseDelta(TEvent &event)
{
    const TPoint p = makeLocal(event.mouse.where);
    if (p.x <= 0)
        return -1;
    if (p.x >= size.x - 1)
        return 1;
    return 0;
}

int TInputLine::mousePos(TEvent &event)
{
    const TPoint p = makeLocal(event.mouse.where);
    // Column 1 shows byte firstPos, hence the - 1: column 3 with firstPos 10 is byte 12. Clicks
    // past the text land at its end.
    return std::clamp(std::max(p.x, 1) + firstPos - 1, 0, length());
}

void TInputLine::handleMouse(TEvent &event)
{
    int delta = mouseDelta(event);
    if (canScroll(delta)) {
        // The edge arrows scroll while the button is held.
        do {
            if (canScroll(delta)) {
                firstPos += delta;
                drawView();
            }
        } while (mouseEvent(event, evMouseAuto));
    } else if (event.mouse.eventFlags & meDoubleClick)
        selectAll(True);
    else {
        anchor = mousePos(event);
        do {
            // Only repeat events scroll, so moving the mouse about at the edge does not speed it
            // up.
            if (event.what == evMouseAuto) {
                delta = mouseDelta(event);
                if (canScroll(delta))
                    firstPos += delta;
            }
            curPos = mousePos(event);
            adjustSelectBlock();
            drawView();
        } while (mouseEvent(event, evMouseMove | evMouseAuto));
    }
    clearEvent(event);
}

// Returns whether the key was used.
Boolean TInputLine::handleKey(TEvent &event)
{
    event.keyDown.keyCode = ctrlToArrow(event.keyDown.keyCode);
    const ushort code = event.keyDown.keyCode;
    const Boolean extend = (event.keyDown.controlKeyState & kbShift) && isExtendKey(code);
    if (extend) {
        // Finds the fixed end before the caret moves. A caret at selEnd leaves selStart fixed;
        // with no selection the caret itself becomes the anchor; otherwise selEnd stays fixed.
        if (curPos == selEnd)
            anchor = selStart;
        else if (selStart == selEnd)
            anchor = curPos;
        else
            anchor = selEnd;
    }
    const int len = length();
    switch (code) {
    case kbLeft:
        if (curPos > 0)
            --curPos;
        break;
    case kbRight:
        if (curPos < len)
            ++curPos;
        break;
    case kbCtrlLeft:
        curPos = prevWord(curPos);
        break;
    case kbCtrlRight:
        curPos = nextWord(curPos);
        break;
    case kbHome:
        curPos = 0;
        break;
    case kbEnd:
        curPos = len;
        break;
    case kbBack:
        if (selStart < selEnd)
            deleteSelect();
        else if (curPos > 0) {
            deleteRange(curPos - 1, curPos);
            --curPos;
        }
        break;
    case kbCtrlBack:
    case kbAltBack:
        if (selStart < selEnd)
            deleteSelect();
        else {
            const int to = prevWord(curPos);
            deleteRange(to, curPos);
            curPos = to;
        }
        break;
    case kbDel:
        if (selStart < selEnd)
            deleteSelect();
        else
            deleteRange(curPos, curPos + 1);
        break;
    case kbCtrlDel:
        if (selStart < selEnd)
            deleteSelect();
        else
            deleteRange(curPos, nextWord(curPos));
        break;
    case kbIns:
        setState(sfCursorIns, !(state & sfCursorIns));
        break;
    case kbCtrlY:
        // All of it: getData hands out the whole buffer.
        std::memset(data, 0, std::size_t(maxLen) + 1);
        curPos = 0;
        break;
    default: {
        // As the classic framework: the character code is typed when printable.
        const uchar ch = event.keyDown.charScan.charCode;
        // Returns before the selection and scroll updates below, so an unused key changes neither
        // and its event stays uncleared for others.
        if (ch < 0x20 || ch == 0x7F)
            return False;
        deleteSelect();
        // sfCursorIns means overwrite here. Removing the byte at the caret first lets a full
        // buffer still accept the key.
        if ((state & sfCursorIns) && curPos < length())
            deleteRange(curPos, curPos + 1);
        insertChar(char(ch));
        break;
    }
    }
    if (extend)
        adjustSelectBlock();
    else
        selStart = selEnd = 0;
    // Scrolls only as far as needed to bring the caret back into view, first for a move left, then
    // for one right.
    if (firstPos > curPos)
        firstPos = curPos;
    firstPos = std::max(firstPos, curPos - size.x + 2);
    drawView();
    return True;
}

void TInputLine::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    // Tested after the base handler, so a click that selects the view there is also handled here.
    if (!(state & sfSelected))
        return;
    clampPositions();
    if (event.what == evMouseDown)
        handleMouse(event);
    else if (event.what == evKeyDown && handleKey(event))
        clearEvent(event);
}
