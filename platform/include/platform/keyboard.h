#ifndef PLATFORM_KEYBOARD_H
#define PLATFORM_KEYBOARD_H

// The keyboard test and key read of the DOS runtime, on the framework's input
// queue: a key that was only tested for stays there for the next reader,
// which may be the event loop. Usable before any application object exists.

namespace dos {

// Nonzero when a key is waiting. Does not wait and does not take the key.
int kbhit();
// Waits for a key and takes it, without echo. Returns its character code; for
// a key whose character code is 0 (function keys, arrows, Alt keys) returns 0
// and the next call returns the scan code.
int getch();

// What ended a wait for a key or a device.
enum class Waited { timeout, key, device };
// Waits up to timeoutMs in one poll for a key or for fd to be readable, hung
// up or failed. A key is not taken; one already waiting ends the wait at once.
Waited waitkey_or(int fd, int timeoutMs);

} // namespace dos

#endif
