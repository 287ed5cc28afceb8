#ifndef PLATFORM_KEYBOARD_H
#define PLATFORM_KEYBOARD_H

// The keyboard test and key read of the DOS runtime, on the console (see
// console.h): with the full-screen program's, a key that was only tested for
// stays there for the next reader, which may be the event loop.

#include "platform/console.h"

namespace dos {

// Nonzero when a key is waiting. Does not wait and does not take the key.
int kbhit();
// Waits for a key and takes it, without echo. Returns its character code; for
// a key whose character code is 0 (function keys, arrows, Alt keys) returns 0
// and the next call returns the scan code.
int getch();

// Waits up to timeoutMs in one poll for a key or for fd to be readable, hung
// up or failed. A key is not taken; one already waiting ends the wait at once.
Waited waitKeyOr(int fd, int timeoutMs);

} // namespace dos

#endif
