// A program with a menu bar and a status line laid out like the real one's.
// The first submenu is open at start; its commands open a window named after
// them; F10 or the Exit menu ends the program.
#define Uses_TApplication
#define Uses_TMenuBar
#define Uses_TSubMenu
#define Uses_TMenuItem
#define Uses_TStatusLine
#define Uses_TStatusDef
#define Uses_TStatusItem
#define Uses_TWindow
#define Uses_TDeskTop
#include <tvision/tv.h>

// Builds an application whose menu bar and status line send commands, and turns two of those
// commands into windows on the desktop. The static functions supply the bars while the base class
// is being constructed; the constructor body then queues a key press that run() finds as its first
// event. Menu picks and shortcut keys both arrive in handleEvent as the same command, so one
// branch serves either route.
const ushort cmEdit = 3013, cmKonf = 3023;

class TMenuDemo : public TApplication {
public:
    TMenuDemo() : TProgInit(&TMenuDemo::initStatusLine, &TMenuDemo::initMenuBar, &TApplication::initDeskTop)
    {
        TEvent e{};
        e.what = evKeyDown;
        // Alt-S finds the first submenu by the letter marked with tildes, not by the kbAltF given
        // as its key.
        e.keyDown.keyCode = kbAltS;
        putEvent(e);
    }

    static TMenuBar *initMenuBar(TRect r)
    {
        r.b.y = r.a.y + 1;
        // Adding an item puts it under the submenu before it; adding a submenu starts the next
        // top-level entry.
        return new TMenuBar(r, *new TSubMenu("~S~zerkeszt\x82s", kbAltF) +
                                   *new TMenuItem("Szerkeszt\x82s", cmEdit, kbF3, hcNoContext, "F3") +
                                   *new TSubMenu("~M~ikrog\x82p", kbAltW) +
                                   *new TMenuItem("Mikr\xA2g\x82p", cmKonf, kbF6, 2, "F6") +
                                   *new TSubMenu("~E~xit", kbAltW) +
                                   *new TMenuItem("Kil\x82p\x82s", cmQuit, kbF10, hcNoContext, "F10"));
    }

    static TStatusLine *initStatusLine(TRect r)
    {
        r.a.y = r.b.y - 1;
        // The range 0 to 0xFFFF covers every help context, so these items stay in all of them.
        return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) +
                                      *new TStatusItem("  ~F1~ Help \xB3 ", kbF1, cmHelp) +
                                      *new TStatusItem("~F3~ Szerkeszt\x82s \xB3 ", kbF3, cmEdit) +
                                      *new TStatusItem("~F6~ Mikrog\x82p \xB3 ", kbF6, cmKonf) +
                                      *new TStatusItem("~F10~ Kil\x82p\x82s \xB3 ", kbF10, cmQuit));
    }

    void handleEvent(TEvent &event) override
    {
        // The base class goes first and clears what it handles, cmQuit included.
        TApplication::handleEvent(event);
        if (event.what != evCommand)
            return;
        const char *title = event.message.command == cmEdit ? "Edit chosen"
                            : event.message.command == cmKonf ? "Konf chosen"
                                                              : nullptr;
        // A null title means some other command, which is left uncleared.
        if (title) {
            deskTop->insert(new TWindow(TRect(20, 6, 50, 12), title, wnNoNumber));
            clearEvent(event);
        }
    }
};

int main()
{
    TMenuDemo app;
    app.run();
    return 0;
}
