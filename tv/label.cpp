/*
 * Shows a caption that lights up while its linked view has the focus and passes the focus to that
 * view on a click or hot key.
 */
#include <tvision/stattext.h>

#include <cctype>

TLabel::TLabel(const TRect &bounds, const char *aText, TView *aLink)
    : TStaticText(bounds, aText), link(aLink), light(False)
{
    // Both phases are needed: Alt keys may be taken early, plain letters only after the focused
    // view has declined them.
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

TPalette &TLabel::getPalette() const
{
    static TPalette palette(cpLabel, sizeof(cpLabel) - 1);
    return palette;
}

void TLabel::shutDown()
{
    link = nullptr;
    TStaticText::shutDown();
}

void TLabel::draw()
{
    const ushort color = light ? getColor(0x0402) : getColor(0x0301);
    TDrawBuffer b;
    b.moveChar(0, ' ', color, ushort(size.x > 0 ? size.x : 0));
    if (text)
        b.moveCStr(1, text, color);
    if (showMarkers)
        b.putChar(0, light ? 0xAF : ' ');
    writeLine(0, 0, short(size.x), 1, b);
}

void TLabel::focusLink(TEvent &event)
{
    if (link && (link->options & ofSelectable))
        link->focus();
    clearEvent(event);
}

void TLabel::handleEvent(TEvent &event)
{
    TStaticText::handleEvent(event);
    if (event.what == evMouseDown)
        focusLink(event);
    else if (event.what == evKeyDown) {
        const char c = hotKey(text);
        const uchar ch = event.keyDown.charScan.charCode;
        // getAltCode gives 0 for a character without an Alt key, so a zero key code is ruled out
        // first. For "~N~ame", Alt+N (0x3100) works in any phase, a plain n in the last.
        if (c != 0 && event.keyDown.keyCode != 0 &&
            (event.keyDown.keyCode == getAltCode(c) ||
             (owner && owner->phase == phPostProcess && ch != 0 && char(std::toupper(ch)) == c)))
            focusLink(event);
    } else if (event.what == evBroadcast && link &&
               (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus)) {
        light = Boolean(link->state & sfFocused);
        drawView();
    }
}
