#ifndef TVISION_STATTEXT_H
#define TVISION_STATTEXT_H

#include <tvision/dialogs.h>

// Entry 1: text.
#define cpStaticText "\x06"
// Entries: 1 normal, 2 light (link focused), 3 normal shortcut, 4 light shortcut.
#define cpLabel "\x07\x08\x09\x09"

class TStaticText : public TView {
public:
    TStaticText(const TRect &bounds, const char *aText);
    ~TStaticText();
    TStaticText(const TStaticText &) = delete;
    TStaticText &operator=(const TStaticText &) = delete;

    virtual void draw();
    virtual TPalette &getPalette() const;
    // At most 255 bytes and the NUL.
    virtual void getText(char *s);

    const char *text;   // own copy (array new)
};

class TLabel : public TStaticText {
public:
    TLabel(const TRect &bounds, const char *aText, TView *aLink);

    virtual void draw();
    virtual TPalette &getPalette() const;
    virtual void handleEvent(TEvent &event);
    virtual void shutDown();

    TView *link;
    Boolean light;

protected:
    void focusLink(TEvent &event);
};

#endif
