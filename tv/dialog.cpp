/*
 * Gives a window the behaviour of a dialog: Esc becomes cmCancel, Enter becomes a cmDefault
 * broadcast for the default button, and the four closing commands end a modal run. TWindow sees
 * the event first, so a key that a control has used up is not converted.
 */
#include <tvision/dialogs.h>
#include <tvision/post_command.h>

TDialog::TDialog(const TRect &bounds, const char *aTitle)
    : TWindowInit(&TDialog::initFrame), TWindow(bounds, aTitle, wnNoNumber)
{
    growMode = 0;
    flags = wfMove | wfClose;
    palette = dpGrayDialog;
}

TPalette &TDialog::getPalette() const
{
    static TPalette gray(cpGrayDialog, 32);
    static TPalette blue(cpBlueDialog, 32);
    static TPalette cyan(cpCyanDialog, 32);
    switch (palette) {
    case dpBlueDialog: return blue;
    case dpCyanDialog: return cyan;
    default: return gray;
    }
}

void TDialog::handleEvent(TEvent &event)
{
    TWindow::handleEvent(event);
    switch (event.what) {
    case evKeyDown:
        if (event.keyDown.keyCode == kbEsc) {
            postCommand(*this, cmCancel);
            clearEvent(event);
        } else if (event.keyDown.keyCode == kbEnter) {
            event.what = evBroadcast;
            event.message.command = cmDefault;
            event.message.infoPtr = nullptr;
            // The queue gets its own copy, so clearing the event afterwards does not touch the
            // broadcast.
            putEvent(event);
            clearEvent(event);
        }
        break;
    case evCommand:
        switch (event.message.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            if (state & sfModal) {
                endModal(event.message.command);
                clearEvent(event);
            }
            break;
        }
        break;
    }
}

Boolean TDialog::valid(ushort command)
{
    // Cancelling asks no control, so invalid input cannot keep the dialog open.
    if (command == cmCancel)
        return True;
    return TGroup::valid(command);
}
