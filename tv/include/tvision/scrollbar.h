#ifndef TVISION_SCROLLBAR_H
#define TVISION_SCROLLBAR_H

#include <tvision/views.h>

#define cpScrollBar "\x04\x05\x05"

// Glyphs of a bar: back arrow, forward arrow, page area, thumb, empty track.
typedef char TScrollChars[5];

// One column wide: vertical; otherwise horizontal.
class TScrollBar : public TView {
public:
    TScrollBar(const TRect &bounds);

    virtual void draw();
    virtual TPalette &getPalette() const;
    virtual void handleEvent(TEvent &event);
    // Tells the owner that the value changed (cmScrollBarChanged).
    virtual void scrollDraw();
    // Signed amount a part moves the value by.
    virtual int scrollStep(int part);

    void setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
    void setRange(int aMin, int aMax);
    void setStep(int aPgStep, int aArStep);
    void setValue(int aValue);

    void drawPos(int pos);
    // Cell of the thumb along the bar (1 .. getSize() - 2).
    int getPos();
    // Cells along the bar, at least 3.
    int getSize();
    // The part under a view-local point (sb... constant), or -1 when the point
    // is farther than one cell from the bar.
    int getPartCode(TPoint local);

    int value;
    TScrollChars chars;
    int minVal;
    int maxVal;
    int pgStep;
    int arStep;

    static TScrollChars vChars;
    static TScrollChars hChars;

private:
    Boolean vertical() const { return size.x == 1; }
    int valueAt(int pos);
    void trackArrow(TEvent &event, int part);
    void trackThumb(TEvent &event);
    Boolean handleKey(TEvent &event);
};

#endif
