#ifndef LINK_UI_MIKRO_DIALOG_H
#define LINK_UI_MIKRO_DIALOG_H

#include <string>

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

    // The controller operations behind the buttons. Each returns 0 when it
    // ran to its end and -1 when it was cancelled or failed; handleEvent
    // does not look at the result. They write in the dialog's colours
    // (getColor 1, 2, 3), the program transfers in a progress window in
    // front of it.
    int read_date();       // read the controller's clock and show it
    int write_date();      // set the controller's clock from the PC's
    int write_prog();      // send the 50 programs of SerData
    int read_prog();       // read the 50 programs into SerData
    int write_seeprom();   // make the controller store its programs in its EEPROM
    // Writes ConfigData to hom.cfg; tells the operator when it cannot.
    void saveConfig();

    TInfoView *infoView = nullptr;          // the progress window of a running transfer
    unsigned char puffer[recordLength];     // every frame is built or collected here

private:
    // Runs one operation, which takes the line if it is not held; a line it
    // found unusable or lost is explained after it, unless the operation
    // has shown why already.
    void runOperation(int (mikroDialog::*operation)());
};

// The dialog as the application opens it: "Mikrogép", its seven buttons,
// the first focused, help context 2.
mikroDialog *createMikroDialog();

// When an operation needed the line and could not use it: which port and
// device, and why, in an error box.
void tellLineError();
// An error box as wide and tall as its text needs, 40x9 at least.
void fittedErrorBox(const char *text);

// The lines of a text from the core, each marked for the message box to centre.
std::string centredLines(const std::string &text);

#endif
