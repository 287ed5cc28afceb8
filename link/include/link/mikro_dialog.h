#ifndef LINK_MIKRO_DIALOG_H
#define LINK_MIKRO_DIALOG_H

#define Uses_TDialog
#include <tvision/tv.h>

#include "data/record.h"

class TInfoView;

// The controller dialog: one button per controller operation, the serial
// settings, and back. Each operation runs to its end inside handleEvent.
class mikroDialog : public TDialog {
public:
    mikroDialog(const TRect &bounds, const char *aTitle);
    virtual ~mikroDialog();

    // Up and Down step through the buttons (wrapping); the commands of the
    // buttons run their operations. Every event is cleared.
    virtual void handleEvent(TEvent &event);
    // Writes ConfigData to hom.cfg; tells the operator when it cannot.
    void saveConfig();

    TInfoView *infoView = nullptr;         // the progress window of a running transfer
    unsigned char puffer[rekordhossz];     // every frame is built or collected here

    // The dialog whose operation is running, null between operations: the
    // transfers take their colours (getColor 1, 2, 3) and their progress
    // window's place from it.
    static mikroDialog *running;
};

// The dialog as the application opens it: "Mikrogép", its seven buttons,
// the first focused, help context 2.
mikroDialog *createMikroDialog();

// When an operation needed the line and could not use it: which port and
// device, and why, in an error box.
void tellLineError();

#endif
