#ifndef TVISION_SCROLLER_H
#define TVISION_SCROLLER_H

#include <tvision/views.h>

#define cpScroller "\x06\x07"

class TScrollBar;

// A view onto a larger area. The scroll bars own the position: delta follows
// their values, and the limits set their ranges.
class TScroller : public TView {
public:
    TScroller(const TRect &bounds, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar);

    virtual void changeBounds(const TRect &bounds);
    virtual TPalette &getPalette() const;
    virtual void handleEvent(TEvent &event);
    // Takes delta from the bars and redraws when it changed.
    virtual void scrollDraw();
    void scrollTo(int x, int y);
    // The size of the whole area; the bars range over what lies outside.
    void setLimit(int x, int y);
    virtual void setState(ushort aState, Boolean enable);
    void checkDraw();
    virtual void shutDown();

    TPoint delta;

protected:
    uchar drawLock;
    Boolean drawFlag;
    TScrollBar *hScrollBar;
    TScrollBar *vScrollBar;
    TPoint limit;

private:
    void showSBar(TScrollBar *sBar);
};

#endif
