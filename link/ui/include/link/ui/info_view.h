#ifndef LINK_UI_INFO_VIEW_H
#define LINK_UI_INFO_VIEW_H

#define Uses_TView
#include <tvision/tv.h>

// The progress window of a program transfer: an empty single-line frame in
// black on light grey, on which the transfer writes its lines. A redraw
// shows only the empty frame; texts come back only when written again.
class TInfoView : public TView {
public:
    TInfoView(const TRect &bounds);

    virtual void draw();
    // Redraws the view: the empty frame.
    virtual void update();
    // Writes text at (x, y) of the view in attr (its low byte), at once and
    // cut at the view's edge; nothing else is drawn.
    virtual void kiir(int x, int y, ushort attr, const char *text);
    // Erases every text.
    virtual void cls();
};

// The progress window as the transfers use it: 50 x 5, shadowed, centred on
// the desktop in front of the controller dialog, and shown.
TInfoView *openInfoView();
// Takes it off the desktop and disposes of it; null does nothing.
void closeInfoView(TInfoView *v);

#endif
