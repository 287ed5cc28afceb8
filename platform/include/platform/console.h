#ifndef PLATFORM_CONSOLE_H
#define PLATFORM_CONSOLE_H

// The keyboard and screen that the DOS runtime's console calls reached: the
// key test, the key read, the wait for a key or a device, and a pause with
// the screen as drawn. The program's core asks the console set here and
// knows nothing of the user interface behind it; the full-screen program
// sets the framework's, the command line none.

namespace dos {

// What ended a wait for a key or a device.
enum class Waited { timeout, key, device };

// One key as the BIOS gave it: a character code (0 for keys without one:
// function keys, arrows, Alt keys) and a scan code.
struct Key {
    unsigned char charCode;
    unsigned char scanCode;
};

class Console {
public:
    virtual ~Console() = default;
    // True when a key is waiting. Does not wait and does not take the key.
    virtual bool keyWaiting() = 0;
    // Waits for a key and takes it.
    virtual Key readKey() = 0;
    // Waits up to timeoutMs in one wait for a key or for fd (-1: none) to be
    // readable, hung up or failed. A key is not taken.
    virtual Waited waitKeyOr(int fd, int timeoutMs) = 0;
    // Before a pause: what was drawn reaches the screen, so that it shows
    // while the program waits.
    virtual void showDrawn() = 0;
};

// The console of the calls; null sets none again. Without one there is no
// keyboard and no screen: no key is ever waiting, a wait is for the device
// alone, and a key read gets Esc at once, the key that only cancels,
// rather than a wait that nothing could end.
void setConsole(Console *c);
Console &console();

} // namespace dos

#endif
