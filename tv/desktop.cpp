/*
 * Provides the area behind the windows: a group with a background view that fills it with one
 * pattern character. The group's own views see an event first; a cmNext or cmPrev they leave over
 * then switches between windows.
 */
#include <tvision/app.h>

const char TDeskTop::defaultBkgrnd = char(0xB0);

TBackground::TBackground(const TRect &bounds, char aPattern) : TView(bounds), pattern(aPattern)
{
    growMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::draw()
{
    TDrawBuffer b;
    b.moveChar(0, pattern, getColor(1), ushort(size.x));
    writeLine(0, 0, short(size.x), short(size.y), b);
}

TPalette &TBackground::getPalette() const
{
    static TPalette palette("\x01", 1);
    return palette;
}

TDeskInit::TDeskInit(TBackground *(*cBackground)(TRect)) : createBackground(cBackground) {}

TDeskTop::TDeskTop(const TRect &bounds)
    : TDeskInit(&TDeskTop::initBackground), TGroup(bounds), background(nullptr), tileColumnsFirst(False)
{
    growMode = gfGrowHiX | gfGrowHiY;
    // The factory may return null, and the desktop then has no background view.
    if (createBackground && (background = createBackground(getExtent())) != nullptr)
        insert(background);
}

TBackground *TDeskTop::initBackground(TRect r)
{
    return new TBackground(r, defaultBkgrnd);
}

void TDeskTop::shutDown()
{
    // The group destroys its views, so this second pointer to one of them is dropped first.
    background = nullptr;
    TGroup::shutDown();
}

void TDeskTop::handleEvent(TEvent &event)
{
    TGroup::handleEvent(event);
    if (event.what != evCommand)
        return;
    switch (event.message.command) {
    case cmNext:
        // The current view may refuse to lose the focus; the command is used up even so.
        if (valid(cmReleasedFocus))
            selectNext(False);
        clearEvent(event);
        break;
    case cmPrev:
        if (valid(cmReleasedFocus) && current)
            current->putInFrontOf(background);
        clearEvent(event);
        break;
    }
}

// The program opens no tileable windows; arranging is left as the no-op it is for it.
void TDeskTop::cascade(const TRect &) {}
void TDeskTop::tile(const TRect &) {}
void TDeskTop::tileError() {}
