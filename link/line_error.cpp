#include "link/line_error.h"

#include "link/network_address.h"
#include "link/serial_port.h"
#include "platform/cp852_literal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void addLine(LineErrorReason &r, const char *a, const char *b = "", const char *c = "")
{
    std::snprintf(r.line[r.lines], sizeof r.line[r.lines], "%s%s%s", a, b, c);
    ++r.lines;
}

const char *strerrorText(int error)
{
    return error ? std::strerror(error) : "?";
}

// Why a network line cannot be used; false for what a device's words say
// as well.
bool networkReason(const LineError &e, LineErrorReason &r)
{
    const bool network = isNetworkTarget(e.device);
    switch (e.fault) {
    case LineFault::badAddress:
        addLine(r, "Hibás hálózati cím: GÉP:PORT kell."_cp);
        return true;
    case LineFault::unresolved:
        addLine(r, "A gép neve nem oldható fel."_cp);
        return true;
    case LineFault::unreachable:
        if (e.error == ECONNREFUSED)
            addLine(r, "A kiszolgáló elutasította a kapcsolatot."_cp);
        else if (e.error == ETIMEDOUT)
            addLine(r, "A kiszolgáló nem válaszolt időben."_cp);
        else
            addLine(r, "A kiszolgáló nem érhető el ("_cp, strerrorText(e.error), ").");
        return true;
    case LineFault::notDeviceServer:
        if (e.error == ETIMEDOUT)
            addLine(r, "A kiszolgáló nem válaszol RFC 2217 szerint."_cp);
        else
            addLine(r, "A kiszolgáló nem vállalja a bináris átvitelt."_cp);
        return true;
    case LineFault::busy:
    case LineFault::refused:
    case LineFault::lost:
        if (network)
            addLine(r, e.fault == LineFault::busy      ? "A kiszolgáló vonalát más használja."_cp
                       : e.fault == LineFault::refused ? "A kiszolgáló más beállítást fogadott el."_cp
                                                       : "A hálózati kapcsolat megszakadt."_cp);
        return network;
    default:
        return false;
    }
}

} // namespace

LineErrorReason lineErrorReason(const LineError &e)
{
    LineErrorReason r{};
    auto line = [&r](const char *a, const char *b = "", const char *c = "") { addLine(r, a, b, c); };
    if (networkReason(e, r))
        return r;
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
        line("Az eszköz nem nyitható meg ("_cp, strerrorText(e.error), ").");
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
