/*
 * Builds modal message and input boxes on the fly and returns the command that closed them. The
 * plain and printf-like message calls all end in the messageBoxRect that takes ready text, which
 * fills a dialog, runs it through the application and destroys it. inputBoxRect does the same
 * around one input line, copying the caller's buffer in before the run and back out unless the box
 * was cancelled. Without a running application both give cmCancel at once.
 */
#include <tvision/app.h>
#include <tvision/button.h>
#include <tvision/inputline.h>
#include <tvision/dialogs.h>
#include <tvision/msgbox.h>
#include <tvision/stattext.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

// The tildes enclose the hot-key letter of a button's text.
const char *MsgBoxText::yesText = "~Y~es";
const char *MsgBoxText::noText = "~N~o";
const char *MsgBoxText::okText = "O~K~";
const char *MsgBoxText::cancelText = "Cancel";
const char *MsgBoxText::warningText = "Warning";
const char *MsgBoxText::errorText = "Error";
const char *MsgBoxText::informationText = "Information";
const char *MsgBoxText::confirmText = "Confirm";

namespace {

// The box is always this size: the program's texts fit in it.
const int boxWidth = 40, boxHeight = 9;
// The step is a button's width plus a gap of two columns.
const int buttonWidth = 10, buttonHeight = 2, buttonStep = 12;
const int inputWidth = 60, inputHeight = 8;

// Formats in two passes, one to measure and one to write, so the text can have any length. A null
// format, an empty result or a formatting error gives an empty string.
std::string vformat(const char *fmt, va_list ap)
{
    if (!fmt)
        return std::string();
    va_list measure;
    // vsnprintf uses up the argument list it is given, so the measuring pass works on a copy and
    // ap is still fresh for the second.
    va_copy(measure, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    if (n <= 0)
        return std::string();
    // One byte more than the text, for the terminator vsnprintf writes; the resize below drops it
    // again.
    std::string s(std::size_t(n) + 1, '\0');
    std::vsnprintf(s.data(), s.size(), fmt, ap);
    s.resize(std::size_t(n));
    return s;
}

// Centred on the desktop's size, but counted from the screen's corner: the
// boxes are run by the program, not the desktop.
TRect centredBox(int w, int h)
{
    TPoint area = {w, h};
    if (TProgram::deskTop)
        area = TProgram::deskTop->size;
    else if (TProgram::application)
        area = TProgram::application->size;
    TRect r(0, 0, w, h);
    // On an 80x23 desktop a 40x9 box lands at (20, 7). An area smaller than the box gives a
    // negative origin.
    r.move((area.x - w) / 2, (area.y - h) / 2);
    return r;
}

} // namespace

// The dialog lives for this call alone. msg may be null and is shown as it stands, so percent
// signs in it are not read as a format.
ushort messageBoxRect(const TRect &r, const char *msg, ushort aOptions)
{
    if (!TProgram::application)
        return cmCancel;

    // Read now, so texts assigned at run time apply.
    const char *titles[] = {MsgBoxText::warningText, MsgBoxText::errorText, MsgBoxText::informationText,
                            MsgBoxText::confirmText};
    struct Button {
        ushort flag;
        const char *text;
        ushort command;
    };
    // The table's order is the order of the buttons from left to right, whatever the order of the
    // flags in aOptions.
    const Button buttons[] = {{mfYesButton, MsgBoxText::yesText, cmYes},
                              {mfNoButton, MsgBoxText::noText, cmNo},
                              {mfOKButton, MsgBoxText::okText, cmOK},
                              {mfCancelButton, MsgBoxText::cancelText, cmCancel}};

    // The low two bits pick the title, so the index stays within the four entries.
    TDialog *dialog = new TDialog(r, titles[aOptions & 0x3]);
    const int w = dialog->size.x, h = dialog->size.y;
    dialog->insert(new TStaticText(TRect(3, 2, w - 2, h - 3), msg ? msg : ""));

    int n = 0;
    for (const Button &b : buttons)
        if (aOptions & b.flag)
            ++n;
    // The last button has no gap after it, hence the 2 taken off. Two buttons in a box 40 wide
    // need 22 columns, so they start at columns 9 and 21.
    int x = (w - (n * buttonStep - 2)) / 2;
    for (const Button &b : buttons)
        if (aOptions & b.flag) {
            dialog->insert(new TButton(TRect(x, h - 3, x + buttonWidth, h - 3 + buttonHeight), b.text,
                                       b.command, bfNormal));
            x += buttonStep;
        }
    dialog->selectNext(False);

    const ushort result = TProgram::application->execView(dialog);
    TObject::destroy(dialog);
    return result;
}

// The formatted text is a local string that lives until the box has closed, so the pointer handed
// on stays valid during the modal run.
ushort messageBoxRect(const TRect &r, ushort aOptions, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string text = vformat(fmt, ap);
    va_end(ap);
    return messageBoxRect(r, text.c_str(), aOptions);
}

ushort messageBox(const char *msg, ushort aOptions)
{
    return messageBoxRect(centredBox(boxWidth, boxHeight), msg, aOptions);
}

ushort messageBox(ushort aOptions, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string text = vformat(fmt, ap);
    va_end(ap);
    return messageBoxRect(centredBox(boxWidth, boxHeight), text.c_str(), aOptions);
}

// s is both the initial text and the result and must have room for limit bytes, terminator
// included. It is left untouched when the box is cancelled.
ushort inputBoxRect(const TRect &bounds, const char *title, const char *aLabel, char *s, uchar limit)
{
    // A zero limit would leave no room for a terminator, and limit - 1 below would wrap around.
    if (!TProgram::application || !s || limit == 0)
        return cmCancel;
    TDialog *dialog = new TDialog(bounds, title);
    const int w = dialog->size.x, h = dialog->size.y;
    // cstrlen leaves out the tildes, so this is the width on screen.
    const int labelWidth = cstrlen(aLabel);
    // Created before the label, which needs it as its link. With a label 4 wide in a box 60 wide,
    // the label covers columns 2 to 6 and the line columns 8 to 56.
    TInputLine *line = new TInputLine(TRect(4 + labelWidth, 2, w - 3, 3), limit);
    dialog->insert(line);
    dialog->insert(new TLabel(TRect(2, 2, 3 + labelWidth, 3), aLabel ? aLabel : "", line));
    dialog->insert(new TButton(TRect(w - 24, h - 4, w - 14, h - 2), MsgBoxText::okText, cmOK, bfDefault));
    dialog->insert(new TButton(TRect(w - 12, h - 4, w - 2, h - 2), MsgBoxText::cancelText, cmCancel, bfNormal));
    dialog->selectNext(False);

    // The line takes exactly limit bytes, whatever the caller's text length.
    std::string record(limit, '\0');
    // At most limit - 1 bytes are copied into a zeroed record, so longer text is cut and the last
    // byte stays a terminator.
    std::strncpy(record.data(), s, std::size_t(limit) - 1);
    dialog->setData(record.data());
    const ushort result = TProgram::application->execView(dialog);
    if (result != cmCancel) {
        dialog->getData(record.data());
        record[std::size_t(limit) - 1] = '\0';
        // The whole record is written back, so all limit bytes of s change, not just those up to
        // the terminator.
        std::memcpy(s, record.data(), limit);
    }
    TObject::destroy(dialog);
    return result;
}

ushort inputBox(const char *title, const char *aLabel, char *s, uchar limit)
{
    return inputBoxRect(centredBox(inputWidth, inputHeight), title, aLabel, s, limit);
}
