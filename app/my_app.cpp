#define Uses_TApplication
#define Uses_TDeskTop
#define Uses_TBackground
#define Uses_TMenuBar
#define Uses_TSubMenu
#define Uses_TMenuItem
#define Uses_TStatusLine
#define Uses_TStatusItem
#define Uses_TStatusDef
#define Uses_MsgBox
#define Uses_THelpFile
#define Uses_THelpWindow
#define Uses_fpstream
#include <tvision/tv.h>

#include "app/about_dialog.h"
#include "app/clock_view.h"
#include "app/exec_dialog.h"
#include "app/help_path.h"
#include "app/my_app.h"
#include "app/ports_file_box.h"
#include "commands/formcmds.h"
#include "data/ui/list_dialog.h"
#include "link/serial_config.h"
#include "link/serial_port.h"
#include "link/ui/mikro_dialog.h"
#include "orahelp.h"
#include "codepage/cp852_literal.h"

#include <cstdio>

namespace {

// Entries 64-71 serve the help window.
#define cpHelpColor "\x37\x3F\x3A\x13\x13\x30\x3E\x1E"
#define cpHelpBlackWhite "\x07\x0F\x07\x70\x70\x07\x0F\x70"
#define cpHelpMonochrome "\x07\x0F\x07\x70\x70\x07\x0F\x70"

const uchar desktopPattern = 0xB2;

// The dialogs are laid out for the 80x25 screen.
const TPoint minScreen = {80, 25};

} // namespace

TMyApp::TMyApp()
    : TProgInit(&TMyApp::initStatusLine, &TMyApp::initMenuBar, &TApplication::initDeskTop), mikroDlg(nullptr)
{
    MsgBoxText::errorText = "Hiba !";
    MsgBoxText::confirmText = " Rendben ";

    if (deskTop && deskTop->background) {
        deskTop->background->pattern = char(desktopPattern);
        deskTop->background->drawView();
    }

    clock = new TClockView(TRect(40, 0, 80, 1));
    // On a wider terminal the clock stays at the right end of the menu line.
    clock->growMode = gfGrowLoX | gfGrowHiX;
    if (size.x != 80)
        clock->moveTo(size.x - 40, 0);
    insert(clock);

    setMinScreenSize(minScreen);

    loadConfig();

    execDialog(createAboutDialog(), nullptr);

    TEvent event;
    event.what = evKeyDown;
    event.keyDown.keyCode = kbAltS;
    event.keyDown.controlKeyState = 0;
    event.keyDown.textLength = 0;
    putEvent(event);
}

TMyApp::~TMyApp() {}

TStatusLine *TMyApp::initStatusLine(TRect r)
{
    r.a.y = r.b.y - 1;
    return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) +
                                  *new TStatusItem("  ~F1~ Help │ "_cp, kbF1, cmHelp) +
                                  *new TStatusItem("~F3~ Szerkesztés │ "_cp, kbF3, cmEditor) +
                                  *new TStatusItem("~F6~ Mikrogép │ "_cp, kbF6, cmKonf) +
                                  *new TStatusItem("~F10~ Kilépés │ "_cp, kbF10, cmQuit));
}

TMenuBar *TMyApp::initMenuBar(TRect r)
{
    r.b.y = r.a.y + 1;
    return new TMenuBar(r, *new TSubMenu("~S~zerkesztés"_cp, kbAltF) +
                               *new TMenuItem("Szerkesztés"_cp, cmEditor, kbF3, hcFoprogram, "F3") +
                           *new TSubMenu("~M~ikrogép"_cp, kbAltW) +
                               *new TMenuItem("Mikrógép"_cp, cmKonf, kbF6, hcMikrogep, "F6") +
                           *new TSubMenu("~E~xit", kbAltW) +
                               *new TMenuItem("Kilépés"_cp, cmQuit, kbF10, hcFoprogram, "F10"));
}

TPalette &TMyApp::getPalette() const
{
    static TPalette color(cpAppColor cpHelpColor, 71);
    static TPalette blackwhite(cpAppBlackWhite cpHelpBlackWhite, 71);
    static TPalette monochrome(cpAppMonochrome cpHelpMonochrome, 71);
    switch (appPalette) {
    case apBlackWhite: return blackwhite;
    case apMonochrome: return monochrome;
    default: return color;
    }
}

void TMyApp::getEvent(TEvent &event)
{
    // A press with any other button than the left one alone is dropped, and
    // with it the moves and the releases of every button pressed for it, until
    // all of them are up: a two-button click leaks neither of its releases. A
    // left click already under way keeps its own release.
    TApplication::getEvent(event);
    switch (event.what) {
    case evMouseDown:
        if (event.mouse.buttons != mbLeftButton) {
            mouseDropped |= uchar(event.mouse.buttons & ~mouseHeld);
            event.what = evNothing;
        }
        mouseHeld = event.mouse.buttons;
        break;
    case evMouseUp: {
        const uchar released = event.mouse.buttons;
        mouseHeld &= uchar(~released);
        if (mouseDropped && !(released & ~mouseDropped))
            event.what = evNothing;
        mouseDropped &= uchar(~released);
        break;
    }
    case evMouseMove:
    case evMouseAuto:
        mouseHeld = event.mouse.buttons;
        mouseDropped &= mouseHeld;
        if (mouseDropped && !(mouseHeld & ~mouseDropped))
            event.what = evNothing;
        break;
    }

    if (event.what == evCommand && event.message.command == cmHelp && helpActive == 0) {
        helpActive = 1;
        showHelp();
        // Cleared also after the error box: left alone, an open menu would
        // close, post it again and show the box a second time.
        clearEvent(event);
        helpActive = 0;
    }
}

std::string TMyApp::smallScreenNotice(TPoint size)
{
    char text[96];
    std::snprintf(text, sizeof text, "Legalább %dx%d karakteres terminál kell (most: %dx%d)"_cp, minScreen.x,
                  minScreen.y, size.x, size.y);
    return text;
}

void TMyApp::showHelp()
{
    static const char cannotOpen[] = "A helpfile-t nem lehet megnyitni";
    fpstream *helpStrm = openHelpFile();
    if (!helpStrm) {
        messageBox(cannotOpen, mfError | mfOKButton);
        return;
    }
    THelpFile *hFile = new THelpFile(*helpStrm);
    // A file that opens but is no help file cannot be read either.
    if (!*helpStrm) {
        delete hFile;
        messageBox(cannotOpen, mfError | mfOKButton);
        return;
    }
    THelpWindow *w = new THelpWindow(hFile, getHelpCtx());
    if (validView(w)) {
        execView(w);
        destroy(w);
    }
}

void TMyApp::handleEvent(TEvent &event)
{
    TApplication::handleEvent(event);
    if (event.what != evCommand)
        return;
    switch (event.message.command) {
    case cmEditor:
        editor();
        clearEvent(event);
        break;
    case cmKonf:
        mikrokontrol();
        clearEvent(event);
        break;
    }
}

void TMyApp::idle()
{
    TApplication::idle();
    clock->update();
}

void TMyApp::loadConfig()
{
    loadSerialConfig();
    showPortsFileErrors();
}

void TMyApp::editor()
{
    TListDialog *d = new TListDialog("Szerkesztés"_cp);
    d->helpCtx = hcFoprogram;
    if (TView *v = validView(d)) {
        deskTop->execView(v);
        destroy(v);
    }
}

void TMyApp::mikrokontrol()
{
    mikroDlg = createMikroDialog();
    if (validView(mikroDlg)) {
        deskTop->execView(mikroDlg);
        destroy(mikroDlg);
    }
    mikroDlg = nullptr;
    // Held since the dialog's first operation; free for other programs
    // (a cron job setting the clock) while the operator does other things.
    rsRelease();
}
