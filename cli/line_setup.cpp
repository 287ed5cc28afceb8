#include "line_setup.h"

#include "line_options.h"
#include "link/line_error.h"
#include "link/serial_port.h"
#include "os/clock.h"
#include "platform/com_ports.h"
#include "text_out.h"
#include "usage.h"

bool vonal_a_parancssorbol(const Argumentumok &a, Vonal &v)
{
    v.settings = readConfigFile(configFileName);
    if (const std::string *s = a.ertek("--port")) {
        const auto i = port_index(*s);
        if (!i) {
            hasznalati_hiba(("érvénytelen port: " + *s + " (COM1, COM2, COM3 vagy COM4)").c_str());
            return false;
        }
        v.settings.portIndex = static_cast<unsigned short>(*i);
    }
    if (const std::string *s = a.ertek("--speed")) {
        const auto i = sebesseg_index(*s);
        if (!i) {
            hasznalati_hiba(("érvénytelen sebesség: " + *s + " (600, 1200, 2400, 4800 vagy 9600)").c_str());
            return false;
        }
        v.settings.speedIndex = static_cast<unsigned short>(*i);
    }
    if (const std::string *s = a.ertek("--format")) {
        const auto i = formatum_index(*s);
        if (!i) {
            hasznalati_hiba(("érvénytelen formátum: " + *s + " (8N1, 8N2, 8E1, 8E2, 8O1 vagy 8O2)").c_str());
            return false;
        }
        v.settings.formatIndex = static_cast<unsigned short>(*i);
    }
    if (const std::string *s = a.ertek("--wait")) {
        const auto i = waitSeconds(*s);
        if (!i) {
            hasznalati_hiba(("érvénytelen várakozási idő: " + *s + " (másodperc, 0-86400)").c_str());
            return false;
        }
        v.waitSeconds = *i;
    }
    return true;
}

std::string vonal_leirasa(const Vonal &v)
{
    const TConfigData &s = v.settings;
    return port_nev(s.portIndex) + " (" + comDevice(s.portIndex) + ", " + sebesseg_nev(s.speedIndex) + " bit/s, " +
           formatum_nev(s.formatIndex) + ")";
}

namespace {

long long nowMs()
{
    return os::nowNs() / os::nsPerMs;
}

// The controller dialog's text for it, on one line, and where the command
// line lets the technician put it right; `more` ends the line.
void eszkoz_hiba(const Vonal &v, const LineError &e, const std::string &more = "")
{
    char szoveg[512];
    lineErrorText(e, v.settings.portIndex, szoveg, sizeof szoveg);
    std::string sor;
    for (const char *p = szoveg; *p; ++p) {
        if (*p == '\x03')
            continue;   // the centring mark of a message box
        sor.push_back(*p == '\n' ? ' ' : *p);
    }
    const std::string port = port_nev(v.settings.portIndex);
    std::string tanacs;
    if (e.fault == LineFault::missing || e.fault == LineFault::notSerial)
        tanacs = " Ellenőrizze a portot (--port, hom.cfg) és az ORA_" + port + " változót.";
    hibauzenet("%s%s%s", utf8(sor).c_str(), tanacs.c_str(), more.c_str());
}

} // namespace

bool vonal_megnyitasa(const Vonal &v)
{
    applySerialConfig(v.settings);
    if (rsError().fault == LineFault::busy && v.waitSeconds > 0) {
        // "...: ora (PID 1234)." where the holder is known.
        const LineErrorReason r = lineErrorReason(rsError());
        const std::string holder = r.lines > 1 ? std::string(": ") + r.line[1] : ".";
        hibauzenet("%s: egy másik program használja%s Várakozás legfeljebb %d másodpercig, amíg felszabadul...",
                   vonal_leirasa(v).c_str(), holder.c_str(), v.waitSeconds);
        // The holder's lock goes when it lets the line go or ends; looked
        // for five times a second, asleep in between.
        const long long deadline = nowMs() + v.waitSeconds * 1000LL;
        for (long long left; rsError().fault == LineFault::busy && (left = deadline - nowMs()) > 0;) {
            os::pollMs(nullptr, 0, int(left < 200 ? left : 200));
            setmodem();
        }
        if (rsError().fault == LineFault::busy) {
            eszkoz_hiba(v, rsError(),
                        " " + std::to_string(v.waitSeconds) + " másodperc várakozás után sem szabadult fel.");
            return false;
        }
    }
    if (rsError().fault == LineFault::none)
        return true;
    eszkoz_hiba(v, rsError(),
                rsError().fault == LineFault::busy ? " Megvárható a --wait MÁSODPERC kapcsolóval." : "");
    return false;
}

bool eszkoz_hiba_volt(const Vonal &v)
{
    if (!rsTakeFailure() || rsError().fault == LineFault::none)
        return false;
    eszkoz_hiba(v, rsError());
    return true;
}

void nincs_valasz(const Vonal &v)
{
    if (eszkoz_hiba_volt(v))
        return;
    hibauzenet("a vezérlő nem válaszol: %s: ellenőrizze a kábelt, hogy a vezérlő be van-e kapcsolva, "
               "és a port, a sebesség, a formátum beállítását (hom.cfg, --port, --speed, --format)",
               vonal_leirasa(v).c_str());
}
