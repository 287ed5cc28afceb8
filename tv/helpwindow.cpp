/*
 * Puts a THelpViewer with keyboard-driven scroll bars inside a centred window of 50 by 18 cells,
 * leaving room around it for the frame.
 */
#include <tvision/help.h>
#include <tvision/scrollbar.h>

THelpWindow::THelpWindow(THelpFile *hFile, ushort context)
    : TWindowInit(&THelpWindow::initFrame), TWindow(TRect(0, 0, 50, 18), "Help", wnNoNumber)
{
    options |= ofCentered;
    TRect r(2, 1, 48, 17);
    // The viewer takes over hFile and deletes it in its destructor.
    insert(new THelpViewer(r, standardScrollBar(sbHorizontal | sbHandleKeyboard),
                           standardScrollBar(sbVertical | sbHandleKeyboard), hFile, context));
}

TPalette &THelpWindow::getPalette() const
{
    static TPalette palette(cpHelpWindow, sizeof(cpHelpWindow) - 1);
    return palette;
}
