#include "link/line_error.h"

#include "link/serial_port.h"
#include "codepage/codepage.h"
#include "os/system_error.h"
#include "platform/cp852_literal.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The C library's text for errnum (UTF-8, the locale's language) in code
// page 852, as the messages around it; a character it lacks becomes '?'.
std::string systemErrorCp852(int errnum)
{
    const std::string utf8 = os::systemErrorText(errnum);
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c;
        i += codepage::decodeUtf8(utf8.data() + i, utf8.size() - i, c);
        const int b = codepage::fromUnicode(c);
        out.push_back(b < 0 ? '?' : char(b));
    }
    return out;
}

} // namespace

LineErrorReason lineErrorReason(const LineError &e)
{
    LineErrorReason r{};
    auto line = [&r](const char *a, const char *b = "", const char *c = "") {
        std::snprintf(r.line[r.lines], sizeof r.line[r.lines], "%s%s%s", a, b, c);
        ++r.lines;
    };
    switch (e.fault) {
    case LineFault::missing:
        line("Az eszköz nem található."_cp);
        break;
    case LineFault::denied:
        if (e.groupMayUse) {
            line("Nincs jogosultság az eszköz használatára."_cp);
            line("A(z) \"", e.group, "\" csoport tagjai használhatják."_cp);
        } else if (e.owner[0]) {
            // Joining the device's group would not help, or would make the
            // user root in all but name: access comes from a udev rule.
            if (std::strcmp(e.owner, "root") == 0)
                line("Az eszközt csak a root használhatja."_cp);
            else
                line("Az eszközt csak \"", e.owner, "\" használhatja."_cp);
            line("Hozzáférés udev-szabállyal: GROUP=\"dialout\"."_cp);
        } else {
            line("Nincs jogosultság az eszköz használatára."_cp);
        }
        break;
    case LineFault::busy:
        if (e.holder[0] && e.holderPid > 0) {
            char who[64];
            std::snprintf(who, sizeof who, "%s (PID %d).", e.holder, e.holderPid);
            line("Egy másik program használja:"_cp);
            line(who);
        } else {
            line("Egy másik program használja."_cp);
        }
        break;
    case LineFault::notSerial:
        line("Ez az eszköz nem soros vonal."_cp);
        break;
    case LineFault::refused:
        line("Az eszköz nem fogadta el a beállításokat."_cp);
        break;
    case LineFault::lost:
        line("A vonal megszakadt, az eszköz eltűnt."_cp);
        break;
    default:
        line("Az eszköz nem nyitható meg ("_cp, e.error ? systemErrorCp852(e.error).c_str() : "?", ").");
        break;
    }
    return r;
}

void lineErrorText(const LineError &e, int portIndex, char *out, std::size_t n)
{
    if (!n)
        return;
    const LineErrorReason r = lineErrorReason(e);
    if (portIndex < 0 || portIndex > 3)
        portIndex = 1;
    std::snprintf(out, n, "%s\n\x03" "COM%d: %s\n\x03%s%s%s", "\x03" "A soros port nem használható:"_cp,
                  portIndex + 1, e.device, r.line[0], r.lines > 1 ? "\n\x03" : "", r.lines > 1 ? r.line[1] : "");
}
