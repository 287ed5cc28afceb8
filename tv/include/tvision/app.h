#ifndef TVISION_APP_H
#define TVISION_APP_H

#include <tvision/views.h>

#include <string>
#include <vector>

class TBackground : public TView {
public:
    TBackground(const TRect &bounds, char aPattern);
    virtual void draw();
    virtual TPalette &getPalette() const;

    char pattern;
};

class TDeskInit {
public:
    TDeskInit(TBackground *(*cBackground)(TRect));

protected:
    TBackground *(*createBackground)(TRect);
};

class TDeskTop : public TGroup, public virtual TDeskInit {
public:
    TDeskTop(const TRect &bounds);

    void cascade(const TRect &);
    virtual void handleEvent(TEvent &);
    static TBackground *initBackground(TRect);
    void tile(const TRect &);
    virtual void tileError();
    virtual void shutDown();

    TBackground *background;

protected:
    Boolean tileColumnsFirst;

private:
    static const char defaultBkgrnd;
};

class TStatusLine;
class TMenuBar;
class TDialog;

class TProgInit {
public:
    TProgInit(TStatusLine *(*cStatusLine)(TRect), TMenuBar *(*cMenuBar)(TRect),
              TDeskTop *(*cDeskTop)(TRect));

protected:
    TStatusLine *(*createStatusLine)(TRect);
    TMenuBar *(*createMenuBar)(TRect);
    TDeskTop *(*createDeskTop)(TRect);
};

const int apColor = 0, apBlackWhite = 1, apMonochrome = 2;

// Application palettes, 63 entries each.
#define cpAppColor \
    "\x71\x70\x78\x74\x20\x28\x24\x17\x1F\x1A\x31\x31\x1E\x71\x1F" \
    "\x37\x3F\x3A\x13\x13\x3E\x21\x3F\x70\x7F\x7A\x13\x13\x70\x7F\x7E" \
    "\x70\x7F\x7A\x13\x13\x70\x70\x7F\x7E\x20\x2B\x2F\x78\x2E\x70\x30" \
    "\x3F\x3E\x1F\x2F\x1A\x20\x72\x31\x31\x30\x2F\x3E\x31\x13\x38\x00"
#define cpAppBlackWhite \
    "\x70\x70\x78\x7F\x07\x07\x0F\x07\x0F\x07\x70\x70\x07\x70\x0F" \
    "\x07\x0F\x07\x70\x70\x07\x70\x0F\x70\x7F\x7F\x70\x07\x70\x07\x0F" \
    "\x70\x7F\x7F\x70\x07\x70\x70\x7F\x7F\x07\x0F\x0F\x78\x0F\x78\x07" \
    "\x0F\x0F\x0F\x70\x0F\x07\x70\x70\x70\x07\x70\x0F\x07\x07\x08\x00"
#define cpAppMonochrome \
    "\x70\x07\x07\x0F\x70\x70\x70\x07\x0F\x07\x70\x70\x07\x70\x00" \
    "\x07\x0F\x07\x70\x70\x07\x70\x00\x70\x70\x70\x07\x07\x70\x07\x00" \
    "\x70\x70\x70\x07\x07\x70\x70\x70\x0F\x07\x07\x0F\x70\x0F\x70\x07" \
    "\x0F\x0F\x07\x70\x07\x07\x70\x07\x07\x07\x70\x0F\x07\x07\x70\x00"


class TProgram : public TGroup, public virtual TProgInit {
public:
    TProgram();
    virtual ~TProgram();

    virtual Boolean canMoveFocus();
    virtual ushort executeDialog(TDialog *, void *data = 0);
    virtual void getEvent(TEvent &event);
    virtual TPalette &getPalette() const;
    virtual void handleEvent(TEvent &event);
    virtual void idle();
    virtual void initScreen();
    virtual void outOfMemory();
    virtual void putEvent(TEvent &event);
    virtual void run();
    virtual TWindow *insertWindow(TWindow *);
    void setScreenMode(ushort mode);
    TView *validView(TView *p);
    virtual void shutDown();
    virtual void suspend() {}
    virtual void resume() {}

    static TStatusLine *initStatusLine(TRect);
    static TMenuBar *initMenuBar(TRect);
    static TDeskTop *initDeskTop(TRect);

    static TProgram *application;
    static TStatusLine *statusLine;
    static TMenuBar *menuBar;
    static TDeskTop *deskTop;
    static int appPalette;

    // The smallest screen the program's views are made for. On a smaller one
    // a notice (smallScreenNotice) fills the screen in place of the views,
    // which keep their state and their places underneath and are shown again
    // as they were once the screen is large enough. Meanwhile no event
    // reaches them; the program's quit command (the status line's key for
    // cmQuit) ends the program at once with status 0, Ctrl-C with 130, as an
    // interrupt does. {0, 0}, the default, shows every size.
    void setMinScreenSize(TPoint size);

protected:
    static TEvent pending;

    // The notice's text for a screen of `size`, in code page 852; it is
    // broken into lines at blanks to fit the screen's width.
    virtual std::string smallScreenNotice(TPoint size);

private:
    Boolean screenTooSmall() const;
    // Takes the screen's size, or shows the notice while it is too small.
    void fitScreen();
    void showSmallScreenNotice();
    void leaveSmallScreen();
    void getEventTooSmall(TEvent &event);
    [[noreturn]] void quitAtOnce(int status);

    // The next input event (mouse first), or evNothing after idle(). Right
    // after an event it only looks, so that idle() follows the events at
    // once; else it waits until input or a wake-up (TEventQueue::wakeAt).
    void fetchOrIdle(TEvent &event);

    TPoint minScreenSize{0, 0};
    Boolean noticeShown = False;
    Boolean idleDue = True;   // an event came since idle() last ran
};

class TApplication : public TProgram {
protected:
    TApplication();
    virtual ~TApplication();

public:
    virtual void suspend();
    virtual void resume();
    void cascade();
    void tile();
    virtual void handleEvent(TEvent &event);
};

#endif
