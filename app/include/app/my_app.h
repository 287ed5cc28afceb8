#ifndef APP_MY_APP_H
#define APP_MY_APP_H

#include <tvision/tv.h>

class TClockView;
class mikroDialog;

class TMyApp : public TApplication {
public:
    TMyApp();
    virtual ~TMyApp();

    virtual void getEvent(TEvent &event);
    virtual void handleEvent(TEvent &event);
    virtual TPalette &getPalette() const;
    virtual void idle();

    static TStatusLine *initStatusLine(TRect r);
    static TMenuBar *initMenuBar(TRect r);
    void loadConfig();
    void mikrokontrol();
    void editor();

protected:
    virtual std::string smallScreenNotice(TPoint size);

private:
    void showHelp();

    TClockView *clock;
    // The controller dialog while mikrokontrol runs it.
    mikroDialog *mikroDlg = nullptr;
    // Set while a help request is served, so help windows never nest.
    short helpActive = 0;
    // The mouse filter: buttons down, and those of them pressed for a dropped click.
    uchar mouseHeld = 0;
    uchar mouseDropped = 0;
};

#endif
