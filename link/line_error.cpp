#include "link/line_error.h"

#include "link/serial_port.h"
#include "platform/cp852_literal.h"

#include <cstdio>
#include <cstring>

void lineErrorText(const LineError &e, int portIndex, char *out, std::size_t n)
{
    if (!n)
        return;
    char reason[256];
    const char *fixed = nullptr;   // the reasons that need no detail
    switch (e.fault) {
    case LineFault::missing:
        fixed = "\x03" "Az eszköz nem található."_cp;
        break;
    case LineFault::denied:
        std::snprintf(reason, sizeof reason, "%s%s%s",
                      "\x03" "Nincs jogosultság az eszköz használatára.\n"
                      "\x03" "A felhasználónak a(z) \""_cp,
                      e.group[0] ? e.group : "?", "\" csoport tagjának kell lennie."_cp);
        break;
    case LineFault::busy:
        fixed = "\x03" "Egy másik program használja."_cp;
        break;
    case LineFault::notSerial:
        fixed = "\x03" "Ez az eszköz nem soros vonal."_cp;
        break;
    case LineFault::refused:
        fixed = "\x03" "Az eszköz nem fogadta el a beállításokat."_cp;
        break;
    case LineFault::lost:
        fixed = "\x03" "A vonal megszakadt, az eszköz eltűnt."_cp;
        break;
    default:
        std::snprintf(reason, sizeof reason, "%s%s)", "\x03" "Az eszköz nem nyitható meg ("_cp,
                      e.error ? std::strerror(e.error) : "?");
        break;
    }
    if (fixed)
        std::snprintf(reason, sizeof reason, "%s", fixed);
    if (portIndex < 0 || portIndex > 3)
        portIndex = 1;
    std::snprintf(out, n, "%s\n\x03" "COM%d: %s\n%s", "\x03" "A soros port nem használható:"_cp,
                  portIndex + 1, e.device, reason);
}
