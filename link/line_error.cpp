#include "link/line_error.h"

#include "link/line_holder.h"
#include "link/network_address.h"
#include "link/serial_port.h"
#include "codepage/codepage.h"
#include "os/system_error.h"
#include "codepage/cp852_literal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The C library's text for errnum (UTF-8, the locale's language) in code
// page 852, as the messages around it; a character it lacks becomes '?'.
std::string systemErrorCp852(int errnum)
{
    return codepage::utf8ToCp852(os::systemErrorText(errnum));
}

} // namespace

namespace {

void addLine(LineErrorReason &r, const char *a, const char *b = "", const char *c = "")
{
    char *out = r.line[r.lines];
    const std::size_t room = sizeof r.line[r.lines];
    // A name too long for the line (a device's path) is cut where it shows.
    if (std::snprintf(out, room, "%s%s%s", a, b, c) >= int(room))
        std::memcpy(out + room - 4, "...", 4);
    ++r.lines;
}

// The system's text for error, in the locale's language, in code page 852.
std::string systemText(int error)
{
    return error ? systemErrorCp852(error) : std::string("?");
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
            addLine(r, "A kiszolgáló nem érhető el ("_cp, systemText(e.error).c_str(), ").");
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
            line(e.exclusive ? "Egy másik program kizárólagos módban használja:"_cp
                             : "Egy másik program használja:"_cp);
            line(who);
        } else if (!e.exclusive) {
            line("Egy másik program használja."_cp);
        } else if (e.pseudoTerminal && !e.holderHidden) {
            // Nobody has it open: the mode stays on a pseudo-terminal after
            // the program that set it has ended.
            line("Kizárólagos módban van, de senki sem használja:"_cp);
            line("egy véget ért program hagyta így."_cp);
        } else if (e.pseudoTerminal) {
            line("Más felhasználó programja használja, vagy egy"_cp);
            line("véget ért program kizárólagos módban hagyta."_cp);
            line("Rootként: fuser -v "_cp, e.device);
        } else {
            // A serial device leaves exclusive mode with its last user, so
            // one holds it that this user may not see.
            line(e.holderHidden ? "Egy másik felhasználó programja használja."_cp
                                : "Egy másik program kizárólagos módban használja."_cp);
            line("Rootként: fuser -v "_cp, e.device);
            line("(többnyire ModemManager, brltty vagy getty)"_cp);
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
        line("Az eszköz nem nyitható meg ("_cp, systemText(e.error).c_str(), ").");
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
    std::snprintf(out, n, "%s\nCOM%d: %s\n%s%s%s%s%s", "A soros port nem használható:"_cp, portIndex + 1,
                  e.device, r.line[0], r.lines > 1 ? "\n" : "", r.lines > 1 ? r.line[1] : "", r.lines > 2 ? "\n" : "",
                  r.lines > 2 ? r.line[2] : "");
}

bool lineOpenerText(const LineOpener &o, char *out, std::size_t n)
{
    if (o.pid <= 0 || !n)
        return false;
    std::snprintf(out, n, "%s%s (PID %d).", "Más program is nyitva tartja: "_cp, o.name, o.pid);
    return true;
}
