#define Uses_TDialog
#define Uses_TProgram
#define Uses_TDeskTop
#include <tvision/tv.h>

#include "app/exec_dialog.h"

ushort execDialog(TDialog *dialog, void *data)
{
    TView *d = TProgram::application->validView(dialog);
    if (!d)
        return cmCancel;
    if (data)
        d->setData(data);
    ushort result = TProgram::deskTop->execView(d);
    if (result != cmCancel && data)
        d->getData(data);
    TObject::destroy(d);
    return result;
}
