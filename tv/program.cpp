#include <tvision/app.h>
#include <tvision/dialogs.h>
#include <tvision/menus.h>

#include "drivers/display_driver.h"
#include "drivers/screen_buffer.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

TRect screenRect()
{
    TScreen::adaptToDriverSize();
    return TRect(0, 0, TScreen::screenWidth, TScreen::screenHeight);
}

// The notice's lines: the words of `text` gathered into lines of at most
// `width` bytes; a longer word is cut.
std::vector<std::string> noticeLines(const std::string &text, int width)
{
    std::vector<std::string> lines;
    std::string cur;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(i, end - i).substr(0, std::size_t(width));
        i = end + 1;
        if (word.empty())
            continue;
        if (!cur.empty() && int(cur.size() + 1 + word.size()) > width) {
            lines.push_back(cur);
            cur.clear();
        }
        cur += (cur.empty() ? "" : " ") + word;
    }
    if (!cur.empty())
        lines.push_back(cur);
    return lines;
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
    fitScreen();
}

// Too small: the views stop drawing and keep the bounds they had, so that
// they are laid out only for the screen that finally shows them, as if the
// small ones between had never been (what they draw meanwhile is cut at the
// screen's edges).
void TProgram::fitScreen()
{
    if (screenTooSmall()) {
        showSmallScreenNotice();
        return;
    }
    changeBounds(TRect(0, 0, TScreen::screenWidth, TScreen::screenHeight));
    if (noticeShown)
        leaveSmallScreen();
    else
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
    if (noticeShown) {
        getEventTooSmall(event);
        return;
    }
    if (pending.what != evNothing) {
        event = pending;
        pending.what = evNothing;
        idleDue = True;
    } else {
        fetchOrIdle(event);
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

// No fixed limit on the wait: what changes with time asks for its wake-up
// (the clock its next second), the queue knows its own (auto-repeat), the
// driver its key decoder's. So the program sleeps at rest.
void TProgram::fetchOrIdle(TEvent &event)
{
    TEventQueue::waitForInput(idleDue ? 0 : -1);
    event.getMouseEvent();
    if (event.what == evNothing)
        event.getKeyEvent();
    idleDue = Boolean(event.what != evNothing);
    if (!idleDue)
        idle();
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

// A screen below the program's minimum size

void TProgram::setMinScreenSize(TPoint size)
{
    minScreenSize = size;
    if (screenTooSmall())
        showSmallScreenNotice();
    else if (noticeShown)
        fitScreen();
}

std::string TProgram::smallScreenNotice(TPoint size)
{
    char text[128];
    std::snprintf(text, sizeof text, "The terminal must be at least %dx%d (now: %dx%d)", minScreenSize.x,
                  minScreenSize.y, size.x, size.y);
    return text;
}

Boolean TProgram::screenTooSmall() const
{
    return Boolean(TScreen::screenWidth < minScreenSize.x || TScreen::screenHeight < minScreenSize.y);
}

// The views are hidden from the screen as a whole (not exposed), so that they
// keep drawing into nothing while the notice fills the screen.
void TProgram::showSmallScreenNotice()
{
    if (!noticeShown) {
        noticeShown = True;
        setState(sfExposed, False);
    }
    const int w = TScreen::screenWidth, h = TScreen::screenHeight;
    TScreenCell *cells = tvscreen::cells();
    std::fill(cells, cells + std::size_t(w) * std::size_t(h), TScreenCell{' ', 0x07});
    const std::vector<std::string> lines = noticeLines(smallScreenNotice({w, h}), w);
    const int top = std::max(0, (h - int(lines.size())) / 2);
    for (int i = 0; i < int(lines.size()) && top + i < h; ++i) {
        const std::string &l = lines[std::size_t(i)];
        TScreenCell *row = cells + std::size_t(top + i) * std::size_t(w) + std::size_t((w - int(l.size())) / 2);
        for (std::size_t x = 0; x < l.size(); ++x)
            row[x].ch = uchar(l[x]);
    }
    tvscreen::setCursor({0, 0}, csHidden);
}

void TProgram::leaveSmallScreen()
{
    noticeShown = False;
    setState(sfExposed, True);
    redraw();
    resetCursor();
}

// Waits for a screen large enough. Every loop that fetches meanwhile gets no
// event (a posted one stays for later); the screen changes are taken, the
// quit keys end the program, all else is dropped.
void TProgram::getEventTooSmall(TEvent &event)
{
    event.what = evNothing;
    tvscreen::setCursor({0, 0}, csHidden);
    TEvent e;
    fetchOrIdle(e);
    if (e.what == evNothing)
        return;
    if (e.what == evCommand && e.message.command == cmScreenChanged) {
        setScreenMode(TScreen::screenMode);
        return;
    }
    if (e.what != evKeyDown)
        return;
    if (e.keyDown.keyCode == kbCtrlC)
        quitAtOnce(128 + SIGINT);
    if (statusLine)
        statusLine->handleEvent(e);
    if (e.what == evCommand && e.message.command == cmQuit)
        quitAtOnce(0);
}

// What the views hold is let go with the process; the terminal is given
// back first, then the ending hook keeps what must outlive it.
void TProgram::quitAtOnce(int status)
{
    TScreen::suspend();
    runEndingHook();
    std::exit(status);
}
