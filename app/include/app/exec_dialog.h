#ifndef APP_EXEC_DIALOG_H
#define APP_EXEC_DIALOG_H

#include <tvision/tv.h>

// Runs a dialog modally on the desktop, exchanging its controls' values with
// data (may be null). Always disposes of the dialog; cmCancel if it was invalid.
ushort execDialog(TDialog *dialog, void *data);

#endif
