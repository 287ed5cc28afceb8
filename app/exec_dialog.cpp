/*
 * Hands the dialog to the running application, which must already exist.
 */
#define Uses_TDialog
#define Uses_TProgram
#include <tvision/tv.h>

#include "app/exec_dialog.h"

ushort execDialog(TDialog *dialog, void *data)
{
    return TProgram::application->executeDialog(dialog, data);
}
