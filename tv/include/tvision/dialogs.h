#ifndef TVISION_DIALOGS_H
#define TVISION_DIALOGS_H

#include <tvision/views.h>

const short dpBlueDialog = 0, dpCyanDialog = 1, dpGrayDialog = 2;

const ushort bfNormal = 0x00, bfDefault = 0x01, bfLeftJust = 0x02, bfBroadcast = 0x04,
             bfGrabFocus = 0x08;

const ushort ilMaxBytes = 0, ilMaxWidth = 1, ilMaxChars = 2;

class TDialog : public TWindow {
public:
    TDialog(const TRect &bounds, const char *aTitle);

    virtual TPalette &getPalette() const;
    virtual void handleEvent(TEvent &event);
    virtual Boolean valid(ushort command);
};

#endif
