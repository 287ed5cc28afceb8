/*
 * Shows one help topic in a scrolling view and lets the user follow its keywords to other topics.
 * The view holds one topic at a time, laid out at the view's own width; when the topic or the
 * width changes, setWidth must come before setLimit, because the line count depends on the width.
 * Tab, Enter and the mouse pick a keyword by number, and switchToTopic replaces the topic with the
 * one it refers to. Rows from getCrossRef count from 1, with 0 for not shown, while columns and
 * delta count from 0.
 */
#include <tvision/help.h>
#include <tvision/post_command.h>
#include <tvision/scrollbar.h>

#include <algorithm>
#include <vector>

namespace {

THelpTopic *topicFor(THelpFile *file, int context)
{
    // The result is never null, since getTopic() falls back to a notice topic, so callers use it
    // unchecked; they own it and must delete it.
    return file ? file->getTopic(context) : new THelpTopic;
}

} // namespace

THelpViewer::THelpViewer(const TRect &bounds, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar,
                         THelpFile *aHelpFile, ushort context)
    : TScroller(bounds, aHScrollBar, aVScrollBar), hFile(aHelpFile), topic(nullptr), selected(1)
{
    options |= ofSelectable;
    growMode = gfGrowHiX | gfGrowHiY;
    topic = topicFor(hFile, context);
    topic->setWidth(size.x);
    setLimit(topic->longestLineWidth(), topic->numLines());
}

THelpViewer::~THelpViewer()
{
    // The viewer owns the file it was given. Deleting it can also write the index back, so the
    // file must not be shared with another owner.
    delete hFile;
    delete topic;
}

TPalette &THelpViewer::getPalette() const
{
    static TPalette palette(cpHelpViewer, sizeof(cpHelpViewer) - 1);
    return palette;
}

void THelpViewer::changeBounds(const TRect &bounds)
{
    TScroller::changeBounds(bounds);
    topic->setWidth(size.x);
    setLimit(topic->longestLineWidth(), topic->numLines());
}

void THelpViewer::draw()
{
    const ushort normal = getColor(1), keyword = getColor(2), selKeyword = getColor(3);
    topic->setWidth(size.x);
    // Room for the longest line and its NUL, so getLine() cuts nothing off.
    std::vector<char> line(std::size_t(topic->longestLineWidth()) + 1);

    // The keywords on the rows shown, found in one pass over them all.
    struct Mark {
        int from, to;
        ushort color;
    };
    std::vector<std::vector<Mark>> marks(std::size_t(std::max(0, size.y)));
    const int refs = topic->getNumCrossRefs();
    for (int i = 0; i < refs; ++i) {
        TPoint loc;
        uchar keyLength;
        int ref;
        topic->getCrossRef(i, loc, keyLength, ref);
        const int y = loc.y - 1 - delta.y;
        if (loc.y == 0 || y < 0 || y >= size.y)
            continue;
        // Clips the keyword to the view: at column 3 with length 8 and delta.x 5 it covers cells 0
        // to 5. A keyword wholly outside gets from >= to and paints nothing.
        marks[std::size_t(y)].push_back({std::max(0, loc.x - delta.x), std::min(size.x, loc.x - delta.x + keyLength),
                                         i + 1 == selected ? selKeyword : keyword});
    }

    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b;
        b.moveChar(0, ' ', normal, ushort(size.x));
        topic->getLine(y + delta.y + 1, line.data(), int(line.size()));
        const int len = int(std::char_traits<char>::length(line.data()));
        if (len > delta.x)
            b.moveBuf(0, line.data() + delta.x, normal, ushort(std::min(len - delta.x, size.x)));
        // Keywords only change colour; their text is already there.
        for (const Mark &m : marks[std::size_t(y)])
            for (int x = m.from; x < m.to; ++x)
                b.putAttribute(ushort(x), m.color);
        writeLine(0, short(y), short(size.x), 1, b);
    }
}

void THelpViewer::makeSelectVisible(int i, TPoint &keyPoint, uchar &keyLength, int &keyRef)
{
    topic->getCrossRef(i, keyPoint, keyLength, keyRef);
    if (keyPoint.y == 0)
        return;   // a keyword that is not shown anywhere
    TPoint d = delta;
    if (keyPoint.x < d.x)
        d.x = keyPoint.x;
    if (keyPoint.x > d.x + size.x)
        d.x = keyPoint.x - size.x;
    // Rows delta.y + 1 to delta.y + size.y are in view. With 10 rows and delta.y 5, row 3 scrolls
    // to 2 and becomes the top row; row 17 scrolls to 7 and becomes the bottom one.
    if (keyPoint.y <= d.y)
        d.y = keyPoint.y - 1;
    if (keyPoint.y > d.y + size.y)
        d.y = keyPoint.y - size.y;
    if (d != delta)
        scrollTo(d.x, d.y);
}

void THelpViewer::switchToTopic(int keyRef)
{
    // The old topic's references go with it, so callers pass the target by value and must not use
    // counts or positions they fetched before.
    delete topic;
    topic = topicFor(hFile, keyRef);
    topic->setWidth(size.x);
    scrollTo(0, 0);
    setLimit(topic->longestLineWidth(), topic->numLines());
    selected = 1;
    drawView();
}

void THelpViewer::handleEvent(TEvent &event)
{
    TScroller::handleEvent(event);
    TPoint keyPoint;
    uchar keyLength;
    int keyRef;
    const int refs = topic->getNumCrossRefs();
    switch (event.what) {
    case evKeyDown:
        switch (event.keyDown.keyCode) {
        case kbTab:
        case kbShiftTab:
            // With no keywords the selection stays at 1, so Enter finds none.
            if (refs > 0) {
                if (event.keyDown.keyCode == kbTab)
                    selected = selected >= refs ? 1 : selected + 1;
                else
                    selected = selected <= 1 ? refs : selected - 1;
                // selected counts from 1 and getCrossRef() from 0, hence the - 1 here and the + 1
                // on a mouse hit.
                makeSelectVisible(selected - 1, keyPoint, keyLength, keyRef);
            }
            drawView();
            clearEvent(event);
            break;
        case kbEnter:
            if (selected >= 1 && selected <= refs) {
                topic->getCrossRef(selected - 1, keyPoint, keyLength, keyRef);
                switchToTopic(keyRef);
            }
            clearEvent(event);
            break;
        case kbEsc:
            postCommand(*this, cmClose);
            clearEvent(event);
            break;
        }
        break;
    case evMouseDown: {
        TPoint mouse = makeLocal(event.mouse.where);
        mouse += delta;
        for (int i = 0; i < refs; ++i) {
            topic->getCrossRef(i, keyPoint, keyLength, keyRef);
            if (keyPoint.y == mouse.y + 1 && mouse.x >= keyPoint.x && mouse.x < keyPoint.x + keyLength) {
                selected = i + 1;
                drawView();
                switchToTopic(keyRef);
                clearEvent(event);
                // The loop has to stop here: refs and i belong to the topic that switchToTopic()
                // just deleted.
                break;
            }
        }
        break;
    }
    case evCommand:
        // Only a modal owner is ended here. Otherwise the event is left uncleared, so that the
        // command can still be handled elsewhere.
        if (event.message.command == cmClose && owner && (owner->state & sfModal)) {
            endModal(cmClose);
            clearEvent(event);
        }
        break;
    }
}
