#include <tvision/app.h>
#include <tvision/dialogs.h>
#include <tvision/menus.h>

#include "drivers/display_driver.h"

TProgram *TProgram::application = nullptr;
TStatusLine *TProgram::statusLine = nullptr;
TMenuBar *TProgram::menuBar = nullptr;
TDeskTop *TProgram::deskTop = nullptr;
int TProgram::appPalette = apColor;
TEvent TProgram::pending = [] {
    TEvent e{};
    e.what = evNothing;
    return e;
}();

namespace {

// Longest wait for input before idle() runs again: ten idle calls a second at the least.
const int eventTimeoutMs = 50;

TRect screenRect()
{
    TScreen::adaptToDriverSize();
    return TRect(0, 0, TScreen::screenWidth, TScreen::screenHeight);
}

} // namespace

TProgInit::TProgInit(TStatusLine *(*cStatusLine)(TRect), TMenuBar *(*cMenuBar)(TRect),
                     TDeskTop *(*cDeskTop)(TRect))
    : createStatusLine(cStatusLine), createMenuBar(cMenuBar), createDeskTop(cDeskTop)
{
}

TProgram::TProgram()
    : TProgInit(&TProgram::initStatusLine, &TProgram::initMenuBar, &TProgram::initDeskTop),
      TGroup(screenRect())
{
    application = this;
    pending.what = evNothing;
    initScreen();
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    options = 0;
    if (createDeskTop && (deskTop = createDeskTop(getExtent())) != nullptr)
        insert(deskTop);
    if (createStatusLine && (statusLine = createStatusLine(getExtent())) != nullptr)
        insert(statusLine);
    if (createMenuBar && (menuBar = createMenuBar(getExtent())) != nullptr)
        insert(menuBar);
}

TProgram::~TProgram()
{
    // A program left without shutDown still releases its views.
    if (last)
        TProgram::shutDown();
    if (application == this)
        application = nullptr;
}

void TProgram::shutDown()
{
    statusLine = nullptr;
    menuBar = nullptr;
    deskTop = nullptr;
    TGroup::shutDown();
}

TStatusLine *TProgram::initStatusLine(TRect r)
{
    r.a.y = r.b.y - 1;
    return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) +
                                  *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                  *new TStatusItem(nullptr, kbF10, cmMenu) +
                                  *new TStatusItem(nullptr, kbAltF3, cmClose) +
                                  *new TStatusItem(nullptr, kbF5, cmZoom) +
                                  *new TStatusItem(nullptr, kbCtrlF5, cmResize));
}

TMenuBar *TProgram::initMenuBar(TRect r)
{
    r.b.y = r.a.y + 1;
    return new TMenuBar(r, static_cast<TMenu *>(nullptr));
}

TDeskTop *TProgram::initDeskTop(TRect r)
{
    r.a.y++;
    r.b.y--;
    return new TDeskTop(r);
}

void TProgram::initScreen()
{
    if (TScreen::driver().colors() == 0) {
        TScreen::screenMode = smMono;
        shadowSize = {0, 0};
        showMarkers = True;
        appPalette = apMonochrome;
    } else {
        TScreen::screenMode = smCO80;
        shadowSize = {2, 1};
        showMarkers = False;
        appPalette = apColor;
    }
}

void TProgram::setScreenMode(ushort mode)
{
    TScreen::setVideoMode(mode);
    initScreen();
    TScreen::adaptToDriverSize();
    TRect r(0, 0, TScreen::screenWidth, TScreen::screenHeight);
    changeBounds(r);
    redraw();
}

TPalette &TProgram::getPalette() const
{
    static TPalette color(cpAppColor, 63);
    static TPalette blackwhite(cpAppBlackWhite, 63);
    static TPalette monochrome(cpAppMonochrome, 63);
    switch (appPalette) {
    case apBlackWhite: return blackwhite;
    case apMonochrome: return monochrome;
    default: return color;
    }
}

void TProgram::getEvent(TEvent &event)
{
    if (pending.what != evNothing) {
        event = pending;
        pending.what = evNothing;
    } else {
        TEventQueue::waitForInput(eventTimeoutMs);
        event.getMouseEvent();
        if (event.what == evNothing) {
            event.getKeyEvent();
            if (event.what == evNothing)
                idle();
        }
    }

    if (statusLine) {
        if ((event.what & evKeyDown) ||
            ((event.what & evMouseDown) && subviewUnderMouse(event) == statusLine))
            statusLine->handleEvent(event);
    }

    if (event.what == evCommand && event.message.command == cmScreenChanged) {
        setScreenMode(TScreen::screenMode);
        clearEvent(event);
    }
}

void TProgram::putEvent(TEvent &event)
{
    pending = event;
}

void TProgram::handleEvent(TEvent &event)
{
    if (event.what == evKeyDown) {
        char c = getAltChar(event.keyDown.keyCode);
        if (c >= '1' && c <= '9') {
            if (canMoveFocus()) {
                if (message(deskTop, evBroadcast, cmSelectWindowNum, reinterpret_cast<void *>(long(c - '0'))))
                    clearEvent(event);
            } else
                clearEvent(event);
        }
    }
    TGroup::handleEvent(event);
    if (event.what == evCommand && event.message.command == cmQuit) {
        endModal(cmQuit);
        clearEvent(event);
    }
}

void TProgram::idle()
{
    if (statusLine)
        statusLine->update();
    if (commandSetChanged) {
        message(this, evBroadcast, cmCommandSetChanged, nullptr);
        commandSetChanged = False;
    }
}

Boolean TProgram::canMoveFocus()
{
    return deskTop ? deskTop->valid(cmReleasedFocus) : True;
}

void TProgram::outOfMemory() {}

void TProgram::run()
{
    execute();
}

TView *TProgram::validView(TView *p)
{
    if (!p)
        return nullptr;
    if (!p->valid(cmValid)) {
        destroy(p);
        return nullptr;
    }
    return p;
}

ushort TProgram::executeDialog(TDialog *d, void *data)
{
    ushort result = cmCancel;
    if (validView(d)) {
        if (data)
            d->setData(data);
        result = deskTop->execView(d);
        if (result != cmCancel && data)
            d->getData(data);
        destroy(d);
    }
    return result;
}

TWindow *TProgram::insertWindow(TWindow *w)
{
    if (validView(w)) {
        if (canMoveFocus()) {
            deskTop->insert(w);
            return w;
        }
        destroy(w);
    }
    return nullptr;
}

TApplication::TApplication()
    : TProgInit(&TApplication::initStatusLine, &TApplication::initMenuBar, &TApplication::initDeskTop)
{
}

TApplication::~TApplication()
{
    // Leave the terminal as it was found.
    if (last)
        TProgram::shutDown();
    TScreen::suspend();
}

void TApplication::suspend()
{
    TScreen::suspend();
}

void TApplication::resume()
{
    TScreen::resume();
    redraw();
}

void TApplication::cascade()
{
    if (deskTop)
        deskTop->cascade(deskTop->getExtent());
}

void TApplication::tile()
{
    if (deskTop)
        deskTop->tile(deskTop->getExtent());
}

void TApplication::handleEvent(TEvent &event)
{
    TProgram::handleEvent(event);
    if (event.what != evCommand)
        return;
    switch (event.message.command) {
    case cmDosShell:
        suspend();
        resume();
        clearEvent(event);
        break;
    case cmCascade:
        cascade();
        clearEvent(event);
        break;
    case cmTile:
        tile();
        clearEvent(event);
        break;
    }
}
