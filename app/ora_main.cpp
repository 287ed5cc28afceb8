#include "app/ora_main.h"
#include "app/my_app.h"
#include "platform/keyboard.h"

int oraMain()
{
    // A key typed before the program started is not meant for it.
    if (dos::kbhit())
        dos::getch();
    TMyApp app;
    app.run();
    return 0;
}
