/*
 * Builds the serial settings dialog and runs it on the shared ConfigData record. The clusters
 * exchange their values with that record in the order they are inserted, so speed, port and format
 * must keep this order and match the record's layout. Accepted settings go on to
 * applySerialConfig.
 */
#define Uses_TDialog
#define Uses_TRadioButtons
#define Uses_TSItem
#define Uses_TLabel
#define Uses_TButton
#define Uses_TProgram
#include <tvision/tv.h>

#include "link/ui/config_dialog.h"

#include "link/serial_config.h"
#include "orahelp.h"
#include "platform/com_ports.h"
#include "codepage/cp852_literal.h"

TDialog *createConfigDialog()
{
    TDialog *d = new TDialog(TRect(0, 0, 59, 12), "Konfiguráció"_cp);
    d->flags = 0;
    d->options |= ofCentered;
    d->helpCtx = hcSoros;

    TView *speed = new TRadioButtons(TRect(2, 2, 12, 7), new TSItem(" 600", new TSItem("1200",
                                         new TSItem("2400", new TSItem("4800", new TSItem("9600", nullptr))))));
    d->insert(speed);
    d->insert(new TLabel(TRect(2, 1, 12, 2), "~S~ebesség"_cp, speed));

    int rows = comPortsPresent();
    if (rows == 0)
        rows = comPortCount;
    TView *ports = new TRadioButtons(TRect(14, 2, 25, 2 + rows),
                                     new TSItem("COM 1", new TSItem("COM 2", new TSItem("COM 3",
                                         new TSItem("COM 4", nullptr)))));
    d->insert(ports);
    d->insert(new TLabel(TRect(14, 1, 24, 2), "~P~ortok", ports));

    // The item's index is the stored value: its lowest bit selects two stop bits and the rest the
    // parity (none, even, odd), so 3 is 2 stop bits with even parity.
    TView *frame = new TRadioButtons(
        TRect(27, 2, 57, 8),
        new TSItem(" 8bit / 1stop / nincs    ",
            new TSItem(" 8bit / 2stop / nincs    ",
                new TSItem(" 8bit / 1stop / páros    "_cp,
                    new TSItem(" 8bit / 2stop / páros    "_cp,
                        new TSItem(" 8bit / 1stop / páratlan "_cp,
                            new TSItem(" 8bit / 2stop / páratlan "_cp, nullptr)))))));
    d->insert(frame);
    d->insert(new TLabel(TRect(27, 1, 45, 2), "~F~ormátum"_cp, frame));

    d->insert(new TButton(TRect(6, 9, 16, 11), "~O~K", cmOK, bfDefault));
    d->insert(new TButton(TRect(44, 9, 54, 11), "~V~issza", cmCancel, bfNormal));
    d->selectNext(False);
    return d;
}

bool runConfigDialog()
{
    if (!ConfigData)
        ConfigData = new TConfigData(defaultConfig);
    // executeDialog destroys the dialog afterwards and copies the clusters back only if it was not
    // cancelled, so ConfigData keeps its old values on cancel.
    if (TProgram::application->executeDialog(createConfigDialog(), ConfigData) != cmOK)
        return false;
    applySerialConfig(*ConfigData);
    return true;
}
