#include "app/ora_main.h"
#include "app/my_app.h"
#include "app/unsaved_programs.h"
#include "platform/keyboard.h"
#include "platform/ui/event_queue_console.h"

#include <signal.h>

int oraMain()
{
    // Every write goes to the terminal, a file or the serial line and is
    // checked: a closed pipe or socket behind one is a failed write to
    // report, not a silent end. Set before the terminal driver starts (the
    // first key test starts it), which then leaves the signal alone.
    signal(SIGPIPE, SIG_IGN);
    // A file-size limit makes a write fail (EFBIG) instead of ending the
    // program: a save says it failed, the old file and the edits stay.
    signal(SIGXFSZ, SIG_IGN);
    useEventQueueConsole();
    // A key typed before the program started is not meant for it.
    if (dos::kbhit())
        dos::getch();
    keepUnsavedProgramsAtEnd();
    {
        TMyApp app;
        app.run();
    }   // the terminal is given back here
    keepUnsavedPrograms();
    return 0;
}
