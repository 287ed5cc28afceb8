#ifndef TVISION_APP_H
#define TVISION_APP_H

#include <tvision/views.h>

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

#define cpBlueWindow "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
#define cpCyanWindow "\x10\x11\x12\x13\x14\x15\x16\x17"
#define cpGrayWindow "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F"

#define cpGrayDialog \
    "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F" \
    "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F"
#define cpBlueDialog \
    "\x40\x41\x42\x43\x44\x45\x46\x47\x48\x49\x4A\x4B\x4C\x4D\x4E\x4F" \
    "\x50\x51\x52\x53\x54\x55\x56\x57\x58\x59\x5A\x5B\x5C\x5D\x5E\x5F"
#define cpCyanDialog \
    "\x60\x61\x62\x63\x64\x65\x66\x67\x68\x69\x6A\x6B\x6C\x6D\x6E\x6F" \
    "\x70\x71\x72\x73\x74\x75\x76\x77\x78\x79\x7A\x7B\x7C\x7D\x7E\x7F"
#define cpDialog cpGrayDialog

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

protected:
    static TEvent pending;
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
