// The help window: a framed, centred 50 x 18 window titled "Help" with a
// viewer that shows one topic of a help file, wrapped to its width, and
// follows the topic's cross references.
#ifndef TVISION_HELP_H
#define TVISION_HELP_H

#include <tvision/helpbase.h>
#include <tvision/scroller.h>
#include <tvision/views.h>

// Frame passive, active, icons; scroll bar page area, controls; text,
// keyword, selected keyword: application entries 64-71.
#define cpHelpWindow "\x40\x41\x42\x43\x44\x45\x46\x47"
// Text, keyword, selected keyword: help window entries 6-8.
#define cpHelpViewer "\x06\x07\x08"

class TScrollBar;

class THelpViewer : public TScroller {
public:
    // Takes ownership of the help file.
    THelpViewer(const TRect &bounds, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar,
                THelpFile *aHelpFile, ushort context);
    ~THelpViewer() override;

    void changeBounds(const TRect &bounds) override;
    void draw() override;
    TPalette &getPalette() const override;
    // Tab / Shift-Tab choose a keyword, Enter or a click follows it, Esc
    // closes the window.
    void handleEvent(TEvent &event) override;
    void makeSelectVisible(int i, TPoint &keyPoint, uchar &keyLength, int &keyRef);
    // Shows the topic of another context ("no help" when there is none).
    void switchToTopic(int keyRef);

    THelpFile *hFile;
    THelpTopic *topic;
    int selected;   // 1-based number of the selected keyword
};

class THelpWindow : public TWindow {
public:
    // Takes ownership of the help file (through its viewer).
    THelpWindow(THelpFile *hFile, ushort context);

    TPalette &getPalette() const override;
};

#endif
