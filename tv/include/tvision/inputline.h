#ifndef TVISION_INPUTLINE_H
#define TVISION_INPUTLINE_H

#include <tvision/dialogs.h>

// Entries: 1 passive, 2 active (focused), 3 selection, 4 arrows.
#define cpInputLine "\x13\x13\x14\x15"

class TValidator;

class TInputLine : public TView {
public:
    // A buffer of limit bytes: at most limit - 1 text bytes and the NUL. Our
    // texts are single-byte, so every limit mode counts bytes. No validator
    // classes exist; aValid must be null.
    TInputLine(const TRect &bounds, int limit, TValidator *aValid = nullptr,
               ushort limitMode = ilMaxBytes);
    ~TInputLine();
    TInputLine(const TInputLine &) = delete;
    TInputLine &operator=(const TInputLine &) = delete;

    virtual ushort dataSize();
    virtual void draw();
    virtual void getData(void *rec);
    virtual TPalette &getPalette() const;
    virtual void handleEvent(TEvent &event);
    void selectAll(Boolean enable, Boolean scroll = True);
    virtual void setData(void *rec);
    virtual void setState(ushort aState, Boolean enable);
    virtual Boolean valid(ushort cmd);

    char *data;
    int maxLen;
    int curPos;
    int firstPos;
    int selStart;
    int selEnd;

private:
    int length() const;
    void clampPositions();
    Boolean canScroll(int delta);
    int mouseDelta(TEvent &event);
    int mousePos(TEvent &event);
    void adjustSelectBlock();
    void deleteSelect();
    void deleteRange(int from, int to);
    int prevWord(int pos) const;
    int nextWord(int pos) const;
    Boolean insertChar(char c);
    void handleMouse(TEvent &event);
    Boolean handleKey(TEvent &event);

    int anchor;
};

#endif
