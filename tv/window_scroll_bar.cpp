#include <tvision/scrollbar.h>

// Both bars lie on the frame: the vertical one on the right side between the
// corners, the horizontal one on the bottom line clear of the corner icons.
TScrollBar *TWindow::standardScrollBar(ushort aOptions)
{
    TRect r = getExtent();
    if (aOptions & sbVertical)
        r = TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1);
    else
        r = TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
    TScrollBar *bar = new TScrollBar(r);
    insert(bar);
    if (aOptions & sbHandleKeyboard)
        bar->options |= ofPostProcess;
    return bar;
}
