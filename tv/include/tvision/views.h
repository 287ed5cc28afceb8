/*
 * Declares the view layer: the constants, the command set, palette and row buffer helpers, and the
 * views built from TView, TGroup, TFrame and TWindow. A view keeps its place in its owner's
 * coordinates and reaches the rest of the program through owner: fetching events, mapping colours
 * and writing cells climb that chain to the root group. Siblings form a ring through next, from
 * front to back, and that order decides who covers whom. setState changes the state bits and does
 * the redrawing and focus messages a change calls for. The set of enabled commands is static, so
 * all views share it.
 */
#ifndef TVISION_VIEWS_H
#define TVISION_VIEWS_H

#include <tvision/system.h>

// Commands
const ushort
    cmValid = 0, cmQuit = 1, cmError = 2, cmMenu = 3, cmClose = 4, cmZoom = 5, cmResize = 6,
    cmNext = 7, cmPrev = 8, cmHelp = 9, cmOK = 10, cmCancel = 11, cmYes = 12, cmNo = 13,
    cmDefault = 14, cmCut = 20, cmCopy = 21, cmPaste = 22, cmUndo = 23, cmClear = 24,
    cmTile = 25, cmCascade = 26, cmRedo = 27, cmNew = 30, cmOpen = 31, cmSave = 32,
    cmSaveAs = 33, cmSaveAll = 34, cmChDir = 35, cmDosShell = 36, cmCloseAll = 37,
    cmReceivedFocus = 50, cmReleasedFocus = 51, cmCommandSetChanged = 52,
    cmScrollBarChanged = 53, cmScrollBarClicked = 54, cmSelectWindowNum = 55,
    cmListItemSelected = 56, cmScreenChanged = 57, cmTimerExpired = 58,
    cmRecordHistory = 60, cmGrabDefault = 61, cmReleaseDefault = 62;

// View states
const ushort
    sfVisible = 0x001, sfCursorVis = 0x002, sfCursorIns = 0x004, sfShadow = 0x008,
    sfActive = 0x010, sfSelected = 0x020, sfFocused = 0x040, sfDragging = 0x080,
    sfDisabled = 0x100, sfModal = 0x200, sfDefault = 0x400, sfExposed = 0x800;

// View options
const ushort
    ofSelectable = 0x001, ofTopSelect = 0x002, ofFirstClick = 0x004, ofFramed = 0x008,
    ofPreProcess = 0x010, ofPostProcess = 0x020, ofBuffered = 0x040, ofTileable = 0x080,
    ofCenterX = 0x100, ofCenterY = 0x200, ofCentered = 0x300, ofValidate = 0x400;

// Grow modes
const uchar
    gfGrowLoX = 0x01, gfGrowLoY = 0x02, gfGrowHiX = 0x04, gfGrowHiY = 0x08,
    gfGrowAll = 0x0F, gfGrowRel = 0x10, gfFixed = 0x20;

// Drag modes
const uchar
    dmDragMove = 0x01, dmDragGrow = 0x02, dmDragGrowLeft = 0x04,
    dmLimitLoX = 0x10, dmLimitLoY = 0x20, dmLimitHiX = 0x40, dmLimitHiY = 0x80,
    dmLimitAll = 0xF0;

// Help contexts
const ushort hcNoContext = 0, hcDragging = 1;

// Event masks
const ushort positionalEvents = evMouse & ~evMouseWheel;
// Keys and commands have no place on the screen, so they are grouped apart from positionalEvents,
// which a receiver can test with containsMouse. The wheel is in neither mask.
const ushort focusedEvents = evKeyboard | evCommand;

// Window flags, numbers and palettes
const uchar wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08;
// Zero is free for this because TProgram turns Alt-1 to Alt-9 into cmSelectWindowNum with the
// numbers 1 to 9; no digit key asks for window 0.
const short wnNoNumber = 0;
const short wpBlueWindow = 0, wpCyanWindow = 1, wpGrayWindow = 2;

// Also the length of TDrawBuffer::data, so a row built there has columns 0 to 1023, and writeChar
// cuts longer runs to it. Wider rows must come from the caller's own cells through the void
// pointer forms of writeBuf and writeLine.
const int maxViewWidth = 1024;

// As a view's palette these hold indexes, not attributes: mapColor looks each result up again in
// the next palette up the owner chain. The length is not part of the string and is given to
// TPalette separately.
#define cpBlueWindow "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
#define cpCyanWindow "\x10\x11\x12\x13\x14\x15\x16\x17"
#define cpGrayWindow "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F"

// Scroll bar parts and standard scroll bar options
const ushort
    sbLeftArrow = 0, sbRightArrow = 1, sbPageLeft = 2, sbPageRight = 3, sbUpArrow = 4,
    sbDownArrow = 5, sbPageUp = 6, sbPageDown = 7, sbIndicator = 8;
// sbHorizontal is 0 and cannot be tested with &; a bar is horizontal when sbVertical is missing.
// The keyboard bit combines with either, as in sbVertical | sbHandleKeyboard, which is 0x003.
const ushort sbHorizontal = 0x000, sbVertical = 0x001, sbHandleKeyboard = 0x002;

// Thirty-two bytes give one bit to each command from 0 to 255. Higher numbers have no bit, which
// is why TView::commandEnabled reports them enabled without asking the set.
class TCommandSet {
public:
    TCommandSet();
    TCommandSet(const TCommandSet &) = default;
    TCommandSet &operator=(const TCommandSet &) = default;

    Boolean has(int cmd) const;
    void disableCmd(int cmd);
    void enableCmd(int cmd);
    void disableCmd(const TCommandSet &s);
    void enableCmd(const TCommandSet &s);
    void operator+=(int cmd) { enableCmd(cmd); }
    void operator-=(int cmd) { disableCmd(cmd); }
    void operator+=(const TCommandSet &s) { enableCmd(s); }
    void operator-=(const TCommandSet &s) { disableCmd(s); }
    Boolean isEmpty() const;
    TCommandSet &operator&=(const TCommandSet &s);
    TCommandSet &operator|=(const TCommandSet &s);
    // TView compares such an intersection with the set asked for to learn whether a call changes
    // anything: (current & wanted) != wanted means at least one wanted command is still off.
    friend TCommandSet operator&(const TCommandSet &a, const TCommandSet &b);
    friend TCommandSet operator|(const TCommandSet &a, const TCommandSet &b);
    friend bool operator==(const TCommandSet &a, const TCommandSet &b);
    friend bool operator!=(const TCommandSet &a, const TCommandSet &b) { return !(a == b); }

private:
    uchar cmds[32];
};

// A palette: entry n (1-based) is data[n], data[0] holds the length.
class TPalette {
public:
    TPalette(const char *d, ushort len);
    TPalette(const TPalette &tp);
    ~TPalette();
    TPalette &operator=(const TPalette &tp);
    // Const, yet it returns a writable reference, so entries can be changed through a const
    // palette. The index is not checked here; mapColor compares it with entry 0, the length,
    // before reading.
    uchar &operator[](int index) const { return data[index]; }
    uchar *data;
};

// A scratch row: fill it with the move calls, then hand it to a write call, which cuts it to the
// view. writeLine repeats the first w cells on each of h rows, while writeBuf reads w * h cells,
// so with writeBuf that product must stay within 1024.
class TDrawBuffer {
public:
    TDrawBuffer();
    void moveChar(ushort indent, char c, ushort attr, ushort count);
    // The result is the number of cells filled, which writeStr passes on as the width to write.
    ushort moveStr(ushort indent, const char *str, ushort attr);
    ushort moveStr(ushort indent, const char *str, ushort attr, ushort maxWidth, ushort strOffset = 0);
    ushort moveCStr(ushort indent, const char *str, ushort attrs);
    ushort moveCStr(ushort indent, const char *str, ushort attrs, ushort maxWidth, ushort strOffset = 0);
    void moveBuf(ushort indent, const void *source, ushort attr, ushort count);
    void putAttribute(ushort indent, ushort attr);
    void putChar(ushort indent, ushort c);
    // Cells: character in the low byte, attribute in the high byte.
    ushort data[maxViewWidth];
};

class TView;
class TGroup;

struct write_args;

// Edges are half-open: a view at origin (5, 2) with size (10, 3) has columns 5 to 14 and rows 2 to
// 4 of its owner. A new view is visible but not exposed, and writes nothing until sfExposed is
// set.
class TView : public TObject {
public:
    enum phaseType { phFocused, phPreProcess, phPostProcess };
    enum selectMode { normalSelect, enterSelect, leaveSelect };

    TView(const TRect &bounds);
    virtual ~TView();

    virtual void sizeLimits(TPoint &min, TPoint &max);
    TRect getBounds() const;
    TRect getExtent() const;
    TRect getClipRect() const;
    Boolean mouseInView(TPoint mouse);
    Boolean containsMouse(TEvent &event);

    // Takes its rectangle by reference because the size is clamped to sizeLimits in place;
    // afterwards the caller can read the size the view really got.
    void locate(TRect &bounds);
    virtual void dragView(TEvent &event, uchar mode, TRect &limits, TPoint minSize, TPoint maxSize);
    virtual void calcBounds(TRect &bounds, TPoint delta);
    virtual void changeBounds(const TRect &bounds);
    void growTo(int x, int y);
    void moveTo(int x, int y);
    void setBounds(const TRect &bounds);

    virtual ushort getHelpCtx();
    virtual Boolean valid(ushort command);

    void hide();
    void show();
    virtual void draw();
    void drawView();
    Boolean exposed();
    Boolean focus();
    void hideCursor();
    void drawHide(TView *lastView);
    void drawShow(TView *lastView);
    void drawUnderRect(TRect &r, TView *lastView);
    void drawUnderView(Boolean doShadow, TView *lastView);

    virtual ushort dataSize();
    virtual void getData(void *rec);
    virtual void setData(void *rec);

    virtual void awaken();
    void blockCursor();
    void normalCursor();
    virtual void resetCursor();
    void setCursor(int x, int y);
    void showCursor();
    void drawCursor();

    void clearEvent(TEvent &event);
    Boolean eventAvail();
    virtual void getEvent(TEvent &event);
    virtual void handleEvent(TEvent &event);
    virtual void putEvent(TEvent &event);

    static Boolean commandEnabled(ushort command);
    static void disableCommands(TCommandSet &commands);
    static void enableCommands(TCommandSet &commands);
    static void disableCommand(ushort command);
    static void enableCommand(ushort command);
    static void getCommands(TCommandSet &commands);
    static void setCommands(TCommandSet &commands);
    static void setCmdState(TCommandSet &commands, Boolean enable);

    virtual void endModal(ushort command);
    virtual ushort execute();

    ushort getColor(ushort color);
    // Asked of each view up the owner chain during a colour lookup. A palette of length 0 means no
    // mapping at this level, and the index goes on to the owner unchanged.
    virtual TPalette &getPalette() const;
    uchar mapColor(uchar);

    Boolean getState(ushort aState) const;
    void select();
    virtual void setState(ushort aState, Boolean enable);

    void keyEvent(TEvent &event);
    Boolean mouseEvent(TEvent &event, ushort mask);

    TPoint makeGlobal(TPoint source);
    TPoint makeLocal(TPoint source);

    TView *nextView();
    TView *prevView();
    TView *prev();
    // Link to the sibling behind this one; the last view points to the first again. A walk has to
    // stop at owner->last, as nextView does, or it goes round without end.
    TView *next;

    void makeFirst();
    void putInFrontOf(TView *Target);
    TView *TopView();

    void writeBuf(short x, short y, short w, short h, const void *b);
    void writeBuf(short x, short y, short w, short h, const TDrawBuffer &b);
    void writeChar(short x, short y, char c, uchar color, short count);
    void writeLine(short x, short y, short w, short h, const TDrawBuffer &b);
    void writeLine(short x, short y, short w, short h, const void *b);
    void writeStr(short x, short y, const char *str, uchar color);

    TPoint size;
    ushort options;
    ushort eventMask;
    // Once the view has an owner, change this through setState: setting the bits directly skips
    // the repaint, the cursor update and the focus broadcast.
    ushort state;
    TPoint origin;
    TPoint cursor;
    uchar growMode;
    uchar dragMode;
    ushort helpCtx;
    // The command calls only raise this flag. TProgram::idle clears it after broadcasting
    // cmCommandSetChanged, so several changes before an idle cost one broadcast.
    static Boolean commandSetChanged;
    static TCommandSet curCommandSet;
    TGroup *owner;

    static Boolean showMarkers;
    static uchar errorAttr;

    virtual void shutDown();

private:
    void moveGrow(TPoint p, TPoint s, TRect &limits, TPoint minSize, TPoint maxSize, uchar mode);
    void change(uchar mode, TPoint delta, TPoint &p, TPoint &s, ushort ctrlState);
    void writeView(short x, short y, short count, const ushort *b);
    friend class TGroup;
};

// Draws nothing itself: it relies on its subviews to cover its area.
class TGroup : public TView {
public:
    TGroup(const TRect &bounds);
    virtual ~TGroup();

    virtual void shutDown();

    // The view still belongs to the caller afterwards: TProgram::executeDialog reads the dialog's
    // data once this returns and then destroys it.
    ushort execView(TView *p);
    virtual ushort execute();

    void insertView(TView *p, TView *Target);
    void remove(TView *p);
    void removeView(TView *p);
    void resetCurrent();
    void setCurrent(TView *p, selectMode mode);
    void selectNext(Boolean forwards);
    TView *firstThat(Boolean (*func)(TView *, void *), void *args);
    Boolean focusNext(Boolean forwards);
    void forEach(void (*func)(TView *, void *), void *args);
    void insert(TView *p);
    void insertBefore(TView *p, TView *Target);
    // May be null. If this view has ofValidate, TView::focus needs its consent,
    // valid(cmReleasedFocus), before another takes over.
    TView *current;
    TView *at(short index);
    TView *firstMatch(ushort aState, ushort aOptions);
    short indexOf(TView *p);
    TView *first();

    virtual void setState(ushort aState, Boolean enable);
    virtual void handleEvent(TEvent &event);
    void drawSubViews(TView *p, TView *bottom);
    virtual void changeBounds(const TRect &bounds);
    virtual ushort dataSize();
    virtual void getData(void *rec);
    virtual void setData(void *rec);
    virtual void draw();
    void redraw();
    void lock();
    void unlock();
    virtual void resetCursor();
    virtual void endModal(ushort command);
    virtual void eventError(TEvent &event);
    virtual ushort getHelpCtx();
    virtual Boolean valid(ushort command);
    void freeBuffer();
    void getBuffer();

    TView *last;
    // In the group's own coordinates. A partial repaint narrows it to the damaged rectangle and
    // then resets it to the full extent, so subviews redrawn meanwhile cannot write outside the
    // damage.
    TRect clip;
    phaseType phase;
    ushort *buffer;
    uchar lockFlag;
    ushort endState;

protected:
    // The frontmost visible subview the mouse of the event is in, or null.
    TView *subviewUnderMouse(TEvent &event);

private:
    Boolean invalid(TView *p, ushort command);
    void focusView(TView *p, Boolean enable);
    void selectView(TView *p, Boolean enable);
    TView *findNext(Boolean forwards);
};

class TFrame : public TView {
public:
    TFrame(const TRect &bounds);
    virtual void draw();
    virtual TPalette &getPalette() const;
    virtual void handleEvent(TEvent &event);
    virtual void setState(ushort aState, Boolean enable);

private:
    void frameLine(TDrawBuffer &frameBuf, short y, short n, uchar color);
    void dragWindow(TEvent &event, uchar dragMode);
};

// Holds the function that makes the frame. As TWindow inherits it virtually, the most derived
// class runs this constructor, and having no default one it must be named there; that is how a
// derived window can supply its own frame.
class TWindowInit {
public:
    TWindowInit(TFrame *(*cFrame)(TRect));

protected:
    TFrame *(*createFrame)(TRect);
};

class TScrollBar;

class TWindow : public TGroup, public virtual TWindowInit {
public:
    TWindow(const TRect &bounds, const char *aTitle, short aNumber);
    ~TWindow();

    virtual void close();
    virtual TPalette &getPalette() const;
    virtual const char *getTitle(short maxSize);
    virtual void handleEvent(TEvent &event);
    static TFrame *initFrame(TRect);
    virtual void setState(ushort aState, Boolean enable);
    virtual void sizeLimits(TPoint &min, TPoint &max);
    virtual void calcBounds(TRect &bounds, TPoint delta);
    TScrollBar *standardScrollBar(ushort aOptions);
    virtual void zoom();
    virtual void shutDown();

    uchar flags;
    TRect zoomRect;
    short number;
    short palette;
    TFrame *frame;
    const char *title;

    static TPoint minWinSize;
};

// Shadow cast by views with sfShadow, and its attribute.
extern TPoint shadowSize;
extern uchar shadowAttr;

// Sends an event straight to a receiver's handleEvent. Returns infoPtr of the
// consumed event (normally the view that consumed it), or null.
void *message(TView *receiver, ushort what, ushort command, void *infoPtr);

#endif
