#ifndef TVISION_POST_COMMAND_H
#define TVISION_POST_COMMAND_H

#include <tvision/views.h>

// Posts a command for the program's normal handling, as a chosen menu item,
// a clicked status item or a cancelling key does.
inline void postCommand(TView &from, ushort command)
{
    TEvent ev;
    ev.what = evCommand;
    ev.message.command = command;
    ev.message.infoPtr = nullptr;
    from.putEvent(ev);
}

#endif
