#ifndef PLATFORM_UI_EVENT_QUEUE_CONSOLE_H
#define PLATFORM_UI_EVENT_QUEUE_CONSOLE_H

// The console of the full-screen program (see platform/console.h): keys from
// the framework's input queue, where a key that was only tested for stays
// for the event loop, and the screen flushed before a pause. Usable before
// any application object exists; the first key test starts the terminal
// driver.

// Makes it the console. The program does so before its first key test, and
// so do the tests of the views.
void useEventQueueConsole();

#endif
