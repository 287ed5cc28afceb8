// The framework as the program uses it, in one program written only against
// its public API: a menu bar with a nested submenu, a status line, the dialogs
// of tv_showcase_dialogs.h and two message boxes. What each dialog ended with
// is shown in the result window at the bottom of the desktop.
#define Uses_TApplication
#define Uses_TDeskTop
#define Uses_TWindow
#define Uses_TMenuBar
#define Uses_TSubMenu
#define Uses_TMenuItem
#define Uses_TStatusLine
#define Uses_TStatusDef
#define Uses_TStatusItem
#include <tvision/tv.h>

#include "tv_showcase_dialogs.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace showcase;

namespace {

// A static text whose text the program replaces.
class TResultText : public TStaticText {
public:
    // The inherited text stays empty because getText supplies the text instead.
    TResultText(const TRect &bounds) : TStaticText(bounds, "") {}

    void setResult(const std::string &s)
    {
        current = s;
        // Drawing asks getText for the text, so the new string must be stored first.
        drawView();
    }

    virtual void getText(char *s)
    {
        // Longer results are cut to 255 bytes; with the NUL the caller's buffer must hold 256.
        std::size_t n = current.size() < 255 ? current.size() : 255;
        std::memcpy(s, current.data(), n);
        s[n] = 0;
    }

private:
    std::string current;
};

const char *ending(ushort command)
{
    switch (command) {
    case cmOK: return "OK";
    case cmCancel: return "Cancel";
    case cmYes: return "Yes";
    case cmNo: return "No";
    }
    // Covers closing commands without a name here, so the result line still has something to show.
    return "?";
}

class TShowcaseApp : public TApplication {
public:
    TShowcaseApp() : TProgInit(&TShowcaseApp::initStatusLine, &TShowcaseApp::initMenuBar, &TApplication::initDeskTop)
    {
        // Done before the event loop starts, so the first message box already has its titles.
        installMessageTexts();
        TWindow *w = new TWindow(TRect(0, 17, 80, 23), "Eredm\x82ny", wnNoNumber);
        // Without flags the window cannot be moved, resized, zoomed or closed, so the result
        // pointer stays good while the program runs.
        w->flags = 0;
        result = new TResultText(TRect(2, 1, 78, 5));
        // The window owns the text and the desktop owns the window; result only refers to it.
        w->insert(result);
        deskTop->insert(w);
        result->setResult("ready");
    }

    static TMenuBar *initMenuBar(TRect r)
    {
        r.b.y = r.a.y + 1;
        // Built on its own so that it can be cast to TMenuItem below. Added as a TSubMenu it would
        // start a new top-level menu; as an item it nests inside the first one.
        TSubMenu &boxes = *new TSubMenu("~U~zenetek", kbNoKey) +
                          *new TMenuItem("~H~iba", cmErrorBox, kbF5, hcNoContext, "F5") +
                          *new TMenuItem("~R~endben", cmConfirmBox, kbF6, hcNoContext, "F6");
        return new TMenuBar(r, *new TSubMenu("~A~blakok", kbAltA) +
                                   *new TMenuItem("~B~e\xA0ll\xA1t\xA0sok", cmSettings, kbF2, hcNoContext, "F2") +
                                   *new TMenuItem("~L~ista", cmList, kbF3, hcNoContext, "F3") +
                                   *new TMenuItem("~S~z\x94vegek", cmTexts, kbF4, hcNoContext, "F4") +
                                   newLine() + static_cast<TMenuItem &>(boxes) +
                               *new TSubMenu("~K~il\x82p\x82s", kbAltK) +
                                   *new TMenuItem("~K~il\x82p\x82s", cmQuit, kbAltX, hcNoContext, "Alt-X"));
    }

    static TStatusLine *initStatusLine(TRect r)
    {
        r.a.y = r.b.y - 1;
        // The last item has no text and so takes no room on the line, yet it still turns F10 into
        // cmMenu.
        return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) +
                                      *new TStatusItem("~F2~ Be\xA0ll\xA1t\xA0s", kbF2, cmSettings) +
                                      *new TStatusItem("~F3~ Lista", kbF3, cmList) +
                                      *new TStatusItem("~F4~ Sz\x94vegek", kbF4, cmTexts) +
                                      *new TStatusItem("~F5~ Hiba", kbF5, cmErrorBox) +
                                      *new TStatusItem("~F6~ Rendben", kbF6, cmConfirmBox) +
                                      *new TStatusItem("~Alt-X~ Kil\x82p\x82s", kbAltX, cmQuit) +
                                      *new TStatusItem(nullptr, kbF10, cmMenu));
    }

    virtual void handleEvent(TEvent &event)
    {
        // The base class sees the event first; what it handled arrives below as evNothing and is
        // passed over.
        TApplication::handleEvent(event);
        if (event.what != evCommand)
            return;
        switch (event.message.command) {
        case cmSettings: settings(); break;
        case cmList: list(); break;
        case cmTexts: texts(); break;
        case cmErrorBox: result->setResult(std::string("error: ") + ending(errorBox())); break;
        case cmConfirmBox: result->setResult(std::string("confirm: ") + ending(confirmBox())); break;
        // Returns before clearEvent, so a command unknown here stays unhandled.
        default: return;
        }
        clearEvent(event);
    }

private:
    void settings()
    {
        // The dialog starts from config and writes it back unless it was cancelled. The next
        // opening therefore shows the last accepted choice, and a cancelled first run reports the
        // initial 3 1 3.
        ushort r = executeDialog(makeSettingsDialog(), &config);
        char line[80];
        std::snprintf(line, sizeof line, "settings: %s %u %u %u", ending(r), config.speed, config.port,
                      config.format);
        result->setResult(line);
    }

    void list()
    {
        TListDialog *d = new TListDialog;
        // Run with execView, not executeDialog, because the latter would destroy the dialog before
        // its focused item could be read.
        ushort r = deskTop->execView(d);
        char line[80];
        // The focus index counts from 0 and the slots from 1: index 4 is reported as item 5.
        std::snprintf(line, sizeof line, "list: %s item %d", ending(r), d->listBox->focused + 1);
        destroy(d);
        result->setResult(line);
    }

    void texts()
    {
        // As with the settings, a cancelled dialog leaves the earlier name in the record and in
        // the result line.
        ushort r = executeDialog(makeTextsDialog(), &name);
        result->setResult(std::string("texts: ") + ending(r) + " [" + name.name + "]");
    }

    // Set in the constructor, before any command can be handled.
    TResultText *result;
    // Zero-based button positions: 3 is "4800", 1 is "COM 2", and 3 is the fourth format.
    Settings config = {3, 1, 3};
    Texts name = {"Minta"};
};

} // namespace

int main()
{
    TShowcaseApp app;
    app.run();
    return 0;
}
