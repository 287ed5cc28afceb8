#define Uses_TProgram
#define Uses_TDeskTop
#define Uses_MsgBox
#include <tvision/tv.h>

#include "app/ports_file_box.h"
#include "codepage/codepage.h"
#include "platform/com_ports.h"
#include "codepage/cp852_literal.h"

#include <string>

namespace {

// A file name as the box shows it: its UTF-8 in the code page, '?' where
// the code page has no letter for it.
std::string boxText(const std::string &utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const std::size_t used = codepage::decodeUtf8(utf8.data() + i, utf8.size() - i, c);
        i += used ? used : 1;
        const int b = c < 0x20 ? -1 : codepage::fromUnicode(c);
        out.push_back(b < 0 ? '?' : char(b));
    }
    return out;
}

} // namespace

void showPortsFileErrors()
{
    const std::vector<PortsFileError> &errors = comPortsFileErrors();
    if (errors.empty())
        return;
    const PortsFileError &e = errors.front();
    std::string text = "\x03" "A ports fájl hibás sora kimarad:\n\x03"_cp + boxText(e.file);
    if (e.line > 0)
        text += ", " + std::to_string(e.line) + ". sor"_cp;
    text += "\n\x03" + e.reason;
    if (errors.size() > 1)
        text += "\n\x03" "(és még "_cp + std::to_string(errors.size() - 1) + " hibás sor: ora ports)"_cp;
    // Wider than the usual box: a file name and a reason of a line each.
    const int w = 76, h = 10;
    TPoint area = TProgram::deskTop ? TProgram::deskTop->size : TPoint{80, 23};
    TRect r(0, 0, w, h);
    r.move((area.x - w) / 2, (area.y - h) / 2);
    messageBoxRect(r, text.c_str(), mfError | mfOKButton);
}
