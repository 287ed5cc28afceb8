/*
 * Builds the controller dialog, turns its button commands into operations on the serial line and
 * shows what went wrong. A command arrives in handleEvent, which hands a member function to
 * runOperation; that shows a box if the operation left a line failure behind. The port settings go
 * their own way: a dialog, a file, then the release of the line. The text helpers at the end also
 * serve the transfer operations.
 */
#define Uses_TDialog
#define Uses_TButton
#define Uses_TProgram
#define Uses_TDeskTop
#define Uses_TEvent
#define Uses_TKeys
#define Uses_MsgBox
#include <tvision/tv.h>

#include "link/ui/mikro_dialog.h"

#include "data/empty_slot.h"
#include "commands/formcmds.h"
#include "data/master_table.h"
#include "link/line_error.h"
#include "link/serial_config.h"
#include "link/serial_port.h"
#include "link/ui/config_dialog.h"
#include "orahelp.h"
#include "codepage/cp852_literal.h"

#include <cstring>

namespace {

// After a read-back or an EEPROM write SerData counts as holding programs
// (it holds the empty slots from start-up at least).
void programsHeld()
{
    init_read = 1;
}

} // namespace

mikroDialog::mikroDialog(const TRect &bounds, const char *aTitle)
    : TWindowInit(&TDialog::initFrame), TDialog(bounds, aTitle)
{
}

mikroDialog::~mikroDialog() {}

void mikroDialog::runOperation(int (mikroDialog::*operation)())
{
    // Drops a failure left from before, so the check below tells only what this operation caused.
    // Operations that show the line error themselves take it first, so it is not told twice.
    rsTakeFailure();
    (this->*operation)();
    if (rsTakeFailure())
        tellLineError();
}

void mikroDialog::handleEvent(TEvent &event)
{
    // The base class goes first and ends a modal dialog on cmCancel, so the Vissza button needs no
    // case below.
    TDialog::handleEvent(event);
    if (event.what == evKeyDown) {
        // The newest view stands first in the group, so True steps to the button inserted earlier,
        // the one above.
        if (event.keyDown.keyCode == kbUp)
            selectNext(True);
        else if (event.keyDown.keyCode == kbDown)
            selectNext(False);
    } else if (event.what == evCommand) {
        switch (event.message.command) {
        case cmOraallit:
            runOperation(&mikroDialog::write_date);
            break;
        case cmOratolt:
            runOperation(&mikroDialog::read_date);
            break;
        case cmDatatolt:
            runOperation(&mikroDialog::read_prog);
            programsHeld();
            break;
        case cmDataallit:
            runOperation(&mikroDialog::write_prog);
            break;
        case cmKonfig:
            // The settings are tried on the device and stay there; the line
            // is free again until an operation takes it.
            if (runConfigDialog()) {
                saveConfig();
                rsRelease();
            }
            break;
        case cmSEEPROM:
            runOperation(&mikroDialog::write_seeprom);
            programsHeld();
            break;
        }
    }
    clearEvent(event);
}

void mikroDialog::saveConfig()
{
    // A null ConfigData ends in the same box as a failed write; setmodem needs the file written.
    if (ConfigData && writeConfigFile(configFileName, *ConfigData)) {
        setmodem();
        return;
    }
    messageBox("\x03" " Konfigurációs file-t\n"
               "\x03" "nem lehet lementeni"_cp,
               mfError | mfOKButton);
}

mikroDialog *createMikroDialog()
{
    // Only the size, 40 by 16, counts once ofCentered places the dialog. Seven buttons of two rows
    // fill rows 1 to 14 and leave row 15 to the frame.
    mikroDialog *d = new mikroDialog(TRect(10, 10, 50, 26), "Mikrogép"_cp);
    d->options |= ofCentered;
    d->flags = 0;
    struct Button {
        const char *caption;
        ushort command;
    };
    static const Button buttons[] = {
        {"~D~átum / idô kiolvasás"_cp, cmOratolt},
        {"Dátum / idô ~l~etöltése"_cp, cmOraallit},
        {"~V~ezérlô adatok letöltése"_cp, cmDataallit},
        {"Vezérlô adatok ~k~iolvasása"_cp, cmDatatolt},
        {"~S~oros port konfiguráció"_cp, cmKonfig},
        {"Adatok S~E~EPROM-ba"_cp, cmSEEPROM},
        {"Vissza", cmCancel},
    };
    int y = 1;
    for (const Button &b : buttons) {
        d->insert(new TButton(TRect(5, y, 35, y + 2), b.caption, b.command, bfNormal));
        y += 2;
    }
    // The button inserted last is current by now; one step wraps round to the first.
    d->selectNext(False);
    d->helpCtx = hcMikrogep;
    return d;
}

void tellLineError()
{
    char text[1024];
    lineErrorText(rsError(), RS_port, text, sizeof text);
    fittedErrorBox(centredLines(text).c_str());
}

std::string centredLines(const std::string &text)
{
    std::string out = "\x03";
    for (const char c : text) {
        out += c;
        if (c == '\n')
            out += '\x03';
    }
    return out;
}

void fittedErrorBox(const char *text)
{
    // As wide as the longest line needs (a device path can be long), and as
    // tall as its lines; the text starts 3 columns in and ends 2 before.
    int longest = 0, lines = 1, len = 0;
    for (const char *p = text; *p; ++p) {
        if (*p == '\n') {
            ++lines;
            len = 0;
        } else if (*p != '\x03' && ++len > longest) {
            longest = len;
        }
    }
    TPoint area = TProgram::deskTop ? TProgram::deskTop->size : TPoint{80, 23};
    int w = longest + 6;
    if (w < 40)
        w = 40;
    if (w > area.x)
        w = area.x;
    // Two more rows when the desktop limits the width and lines wrap: a longest line of 100 among
    // 3, on 80 columns, gives 3 + 5 + 2 = 10.
    int h = lines + 5 + (longest + 6 > w ? 2 : 0);
    if (h < 9)
        h = 9;
    TRect r(0, 0, w, h);
    r.move((area.x - w) / 2, (area.y - h) / 2);
    messageBoxRect(r, text, mfError | mfOKButton);
}
