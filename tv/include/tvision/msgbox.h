#ifndef TVISION_MSGBOX_H
#define TVISION_MSGBOX_H

#include <tvision/views.h>

// Message classes: the low two bits of the options choose the title.
const ushort mfWarning = 0x0000, mfError = 0x0001, mfInformation = 0x0002, mfConfirmation = 0x0003;

// Buttons, shown in the order Yes, No, OK, Cancel.
const ushort mfYesButton = 0x0100, mfNoButton = 0x0200, mfOKButton = 0x0400, mfCancelButton = 0x0800;
const ushort mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
const ushort mfOKCancel = mfOKButton | mfCancelButton;

// Captions and titles. Every message box reads them when it is made, so a
// program may assign its own texts at any time.
class MsgBoxText {
public:
    static const char *yesText;
    static const char *noText;
    static const char *okText;
    static const char *cancelText;
    static const char *warningText;
    static const char *errorText;
    static const char *informationText;
    static const char *confirmText;
};

// Run modally on the program, centred on the desktop; return the command
// that closed the box (Esc and the close icon give cmCancel).
ushort messageBox(const char *msg, ushort aOptions);
ushort messageBox(ushort aOptions, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
ushort messageBoxRect(const TRect &r, const char *msg, ushort aOptions);
ushort messageBoxRect(const TRect &r, ushort aOptions, const char *fmt, ...)
    __attribute__((format(printf, 3, 4)));

// A one-line prompt. s holds the initial text and receives the typed one
// unless the box is cancelled; it must have room for limit bytes.
ushort inputBox(const char *title, const char *aLabel, char *s, uchar limit);
ushort inputBoxRect(const TRect &bounds, const char *title, const char *aLabel, char *s, uchar limit);

#endif
