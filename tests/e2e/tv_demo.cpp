// A small program on the framework: desktop, a window, a modal dialog.
// Esc ends the dialog; F10 or Alt-X ends the program.
#define Uses_TApplication
#define Uses_TDialog
#define Uses_TWindow
#define Uses_TStatusLine
#define Uses_TStatusDef
#define Uses_TStatusItem
#define Uses_TDeskTop
#include <tvision/tv.h>

// Shows one window at start and opens a modal dialog on request. The status line turns F2 into
// cmShowDialog, the base class passes over that command, and handleEvent then runs the dialog to
// its end before the main loop goes on.
const ushort cmShowDialog = 100;

class TDemoApp : public TApplication {
public:
    TDemoApp()
        : TProgInit(&TDemoApp::initStatusLine, &TApplication::initMenuBar, &TApplication::initDeskTop)
    {
        TWindow *w = new TWindow(TRect(2, 1, 40, 12), "Window", 1);
        // The desktop owns the window from here on and destroys it with itself.
        deskTop->insert(w);
    }

    static TStatusLine *initStatusLine(TRect r)
    {
        // The bottom edge is exclusive, so this leaves the last screen row.
        r.a.y = r.b.y - 1;
        return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) +
                                      *new TStatusItem("~F2~ Dialog", kbF2, cmShowDialog) +
                                      *new TStatusItem("~F10~ Quit", kbF10, cmQuit) +
                                      *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit));
    }

    void handleEvent(TEvent &event) override
    {
        TApplication::handleEvent(event);
        if (event.what == evCommand && event.message.command == cmShowDialog) {
            TDialog *d = new TDialog(TRect(0, 0, 36, 9), "Modal dialog");
            d->options |= ofCentered;
            // Runs the dialog modally and destroys it afterwards; the null pointer means that no
            // data is copied in or out.
            executeDialog(d, nullptr);
            clearEvent(event);
        }
    }
};

int main()
{
    TDemoApp app;
    app.run();
    return 0;
}
