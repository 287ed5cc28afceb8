#ifndef TVISION_SYSTEM_H
#define TVISION_SYSTEM_H

#include <tvision/objects.h>
#include <tvision/tkeys.h>

const ushort
    evNothing = 0x0000, evMouseDown = 0x0001, evMouseUp = 0x0002, evMouseMove = 0x0004,
    evMouseAuto = 0x0008, evKeyDown = 0x0010, evMouseWheel = 0x0020,
    evCommand = 0x0100, evBroadcast = 0x0200,
    evMouse = 0x002F, evKeyboard = 0x0010, evMessage = 0xFF00;

const uchar mbLeftButton = 0x01, mbRightButton = 0x02, mbMiddleButton = 0x04;
const ushort meMouseMoved = 0x01, meDoubleClick = 0x02, meTripleClick = 0x04;
const uchar mwUp = 0x01, mwDown = 0x02, mwLeft = 0x04, mwRight = 0x08;

struct MouseEventType {
    TPoint where;
    ushort eventFlags;
    ushort controlKeyState;
    uchar buttons;
    uchar wheel;
};

struct CharScanType {
    uchar charCode;
    uchar scanCode;
};

struct KeyDownEvent {
    union {
        ushort keyCode;
        CharScanType charScan;
    };
    ushort controlKeyState;
    char text[4];
    uchar textLength;
};

struct MessageEvent {
    ushort command;
    union {
        void *infoPtr;
        long infoLong;
        ushort infoWord;
        short infoInt;
        uchar infoByte;
        char infoChar;
    };
};

struct TEvent {
    ushort what;
    union {
        MouseEventType mouse;
        KeyDownEvent keyDown;
        MessageEvent message;
    };
    void getMouseEvent();
    void getKeyEvent();
};

// The input queue between the terminal and the program. It also serves the
// keyboard test and key read of the program, so a key that was only tested
// for stays waiting for whoever reads next.
class TEventQueue {
public:
    static void getMouseEvent(TEvent &ev);
    static void getKeyEvent(TEvent &ev);
    // Waits up to timeoutMs (-1: without limit) for input, flushing the screen
    // first. The wait ends sooner when a held button's auto-repeat or the
    // wake-up asked for by wakeAt is due.
    static void waitForInput(int timeoutMs);
    // The next wait for input ends by whenNs on the installed clock
    // (os::nowNs()), so that idle() runs then: a view that changes with
    // time asks to be woken for its next change instead of being polled.
    // The earliest moment asked for holds until it has come.
    static void wakeAt(long long whenNs);
    static Boolean keyWaiting();
    // Waits up to timeoutMs for a key or for fd to be readable, hung up or
    // failed, flushing the screen first. The key is not taken.
    enum KeyOrFd { kfTimeout, kfKey, kfFd };
    static KeyOrFd waitForKeyOrFd(int fd, int timeoutMs);
    static TEvent readKey();
    static void putBack(const TEvent &ev);
    static void clear();

    static ushort doubleDelay;   // ticks of 55 ms
    static ushort repeatDelay;
    static Boolean mouseEvents;
    static TPoint lastMouse;
    static uchar lastButtons;
};

class TDisplayDriver;

class TScreen {
public:
    static ushort screenMode;
    static int screenWidth;
    static int screenHeight;
    static Boolean hiResScreen;
    static Boolean checkSnow;
    static ushort cursorLines;
    static ushort startupMode;

    static void flushScreen();
    static void setVideoMode(ushort mode);
    static void clearScreen();
    static void resume();
    static void suspend();

    // The terminal behind the screen. Made on first use unless a test sets one.
    static TDisplayDriver &driver();
    static void setDriver(TDisplayDriver *d);   // takes ownership; null restores the default
    // Called when the driver reports a new size: the buffer follows it.
    static void adaptToDriverSize();
};

const ushort smBW80 = 0x0002, smCO80 = 0x0003, smMono = 0x0007, smFont8x8 = 0x0100,
             smColor256 = 0x0200, smColorHigh = 0x0400, smUpdate = 0x8000;

char getAltChar(ushort keyCode);
ushort getAltCode(char ch);
char hotKey(const char *s);
int cstrlen(const char *s);
ushort ctrlToArrow(ushort keyCode);

#endif
