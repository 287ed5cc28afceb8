#ifndef TVISION_BUTTON_H
#define TVISION_BUTTON_H

#include <tvision/dialogs.h>

// Entries: 1 normal text, 2 default text, 3 selected text, 4 disabled text,
// 5 normal shortcut, 6 default shortcut, 7 selected shortcut, 8 shadow.
#define cpButton "\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F"

class TButton : public TView {
public:
    TButton(const TRect &bounds, const char *aTitle, ushort aCommand, ushort aFlags);
    ~TButton();

    virtual void draw();
    // Paints the button at once, up or pressed, with its current title.
    void drawState(Boolean down);
    virtual TPalette &getPalette() const;
    virtual void handleEvent(TEvent &event);
    void makeDefault(Boolean enable);
    virtual void press();
    virtual void setState(ushort aState, Boolean enable);

    // Replaces the caption with a copy of aTitle (null: none) and redraws.
    void setTitle(const char *aTitle);

    // The button's own copy (array new); whoever replaces it frees the old one.
    const char *title;

protected:
    ushort command;
    uchar flags;
    Boolean amDefault;

private:
    void drawTitle(TDrawBuffer &b, int s, int shift, ushort color);
    void pressFromKey(TEvent &event);
};

#endif
