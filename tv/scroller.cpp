/*
 * Keeps a scrolling view's offset, delta, in step with up to two scroll bars, either of which may
 * be null. scrollTo and setLimit write to the bars, and delta follows when a bar's
 * cmScrollBarChanged broadcast reaches handleEvent, which calls scrollDraw. While drawLock is
 * above zero, scrollDraw only notes the need for a redraw in drawFlag, and checkDraw makes up for
 * it once the lock is released.
 */
#include <tvision/scroller.h>
#include <tvision/scrollbar.h>

TScroller::TScroller(const TRect &bounds, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar)
    : TView(bounds), delta{0, 0}, drawLock(0), drawFlag(False), hScrollBar(aHScrollBar),
      vScrollBar(aVScrollBar), limit{0, 0}
{
    options |= ofSelectable;
    eventMask |= evBroadcast;
}

void TScroller::shutDown()
{
    hScrollBar = nullptr;
    vScrollBar = nullptr;
    TView::shutDown();
}

TPalette &TScroller::getPalette() const
{
    static TPalette palette(cpScroller, sizeof(cpScroller) - 1);
    return palette;
}

void TScroller::changeBounds(const TRect &bounds)
{
    setBounds(bounds);
    // Nests with the lock in setLimit, so the checkDraw there draws nothing. The drawView below
    // covers the pending redraw, hence the cleared flag.
    ++drawLock;
    setLimit(limit.x, limit.y);
    --drawLock;
    drawFlag = False;
    drawView();
}

void TScroller::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        event.message.infoPtr && (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar))
        scrollDraw();
}

void TScroller::scrollDraw()
{
    TPoint d{hScrollBar ? hScrollBar->value : 0, vScrollBar ? vScrollBar->value : 0};
    if (d == delta)
        return;
    // Moves the cursor against the scroll so it stays on the same content: at column 10, going
    // from offset 0 to 3 puts it at 7.
    setCursor(cursor.x + delta.x - d.x, cursor.y + delta.y - d.y);
    delta = d;
    if (drawLock != 0)
        drawFlag = True;
    else
        drawView();
}

void TScroller::checkDraw()
{
    if (drawLock == 0 && drawFlag) {
        drawFlag = False;
        drawView();
    }
}

void TScroller::scrollTo(int x, int y)
{
    // Holds drawing so that changing both bars gives one redraw.
    ++drawLock;
    if (hScrollBar)
        hScrollBar->setValue(x);
    if (vScrollBar)
        vScrollBar->setValue(y);
    --drawLock;
    checkDraw();
}

void TScroller::setLimit(int x, int y)
{
    limit = {x, y};
    ++drawLock;
    // A limit of 100 in a view 20 wide gives the range 0 to 80 and a page step of 19.
    if (hScrollBar)
        hScrollBar->setParams(hScrollBar->value, 0, x - size.x, size.x - 1, hScrollBar->arStep);
    if (vScrollBar)
        vScrollBar->setParams(vScrollBar->value, 0, y - size.y, size.y - 1, vScrollBar->arStep);
    --drawLock;
    checkDraw();
}

void TScroller::setState(ushort aState, Boolean enable)
{
    TView::setState(aState, enable);
    if (aState & (sfActive | sfSelected)) {
        showSBar(hScrollBar);
        showSBar(vScrollBar);
    }
}

void TScroller::showSBar(TScrollBar *sBar)
{
    if (!sBar)
        return;
    // Both bits must be set for the bar to show, though a change of either one brings setState
    // here.
    if (getState(sfActive | sfSelected))
        sBar->show();
    else
        sBar->hide();
}
