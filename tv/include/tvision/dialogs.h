/*
 * Gives dialogs a window class with its own colours, event handling and validity check, plus the
 * palette, button and input-limit constants that go with it; TInputLine takes ilMaxBytes as its
 * default limit mode.
 */
#ifndef TVISION_DIALOGS_H
#define TVISION_DIALOGS_H

#include <tvision/views.h>

/* Entry n holds 0x20 + n - 1: the 0x13 in cpInputLine asks for entry 19, which gives 0x32. */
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
