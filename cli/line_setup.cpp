#include "line_setup.h"

#include "line_options.h"
#include "link/line_error.h"
#include "link/line_holder.h"
#include "link/network_address.h"
#include "link/serial_port.h"
#include "os/clock.h"
#include "platform/com_ports.h"
#include "text_out.h"
#include "usage.h"

void printPortsFileError(const PortsFileError &e)
{
    // Line 0: the file as a whole (unreadable, too large).
    if (e.line > 0)
        printError("%s:%d: %s", e.file.c_str(), e.line, utf8(e.reason).c_str());
    else
        printError("%s: %s", e.file.c_str(), utf8(e.reason).c_str());
}

bool reportPortsFileErrors()
{
    for (const PortsFileError &e : comPortsFileErrors())
        printPortsFileError(e);
    return comPortsFileErrors().empty();
}

bool lineFromArguments(const Arguments &a, LineChoice &v)
{
    // A port the operator named in a file and got wrong would otherwise
    // quietly stay /dev/ttyS1, or another file's.
    if (!reportPortsFileErrors())
        return false;
    v.settings = readConfigFile(configFileName);
    if (const std::string *s = a.value("--port")) {
        const auto i = parsePort(*s);
        if (!i) {
            usageError(("érvénytelen port: " + *s + " (COM1, COM2, COM3 vagy COM4)").c_str());
            return false;
        }
        v.settings.portIndex = static_cast<unsigned short>(*i);
    }
    if (const std::string *s = a.value("--speed")) {
        const auto i = parseSpeed(*s);
        if (!i) {
            usageError(("érvénytelen sebesség: " + *s + " (600, 1200, 2400, 4800 vagy 9600)").c_str());
            return false;
        }
        v.settings.speedIndex = static_cast<unsigned short>(*i);
    }
    if (const std::string *s = a.value("--format")) {
        const auto i = parseFormat(*s);
        if (!i) {
            usageError(("érvénytelen formátum: " + *s + " (8N1, 8N2, 8E1, 8E2, 8O1 vagy 8O2)").c_str());
            return false;
        }
        v.settings.formatIndex = static_cast<unsigned short>(*i);
    }
    if (const std::string *s = a.value("--wait")) {
        const auto i = waitSeconds(*s);
        if (!i) {
            usageError(("érvénytelen várakozási idő: " + *s + " (másodperc, 0-86400)").c_str());
            return false;
        }
        v.waitSeconds = *i;
    }
    return true;
}

// Port index 1, speed index 3 and format index 3 give "COM2 (", the device, ", 4800 bit/s, 8E2)".
std::string lineDescription(const LineChoice &v)
{
    const TConfigData &s = v.settings;
    return portName(s.portIndex) + " (" + comDevice(s.portIndex) + ", " + speedName(s.speedIndex) + " bit/s, " +
           formatName(s.formatIndex) + ")";
}

namespace {

long long nowMs()
{
    return os::nowNs() / os::nsPerMs;
}

// The controller dialog's text for it, on one line, and where the command
// line lets the technician put it right; `more` ends the line.
void reportDeviceError(const LineChoice &v, const LineError &e, const std::string &more = "")
{
    char text[512];
    lineErrorText(e, v.settings.portIndex, text, sizeof text);
    std::string line;
    for (const char *p = text; *p; ++p)
        line.push_back(*p == '\n' ? ' ' : *p);
    const std::string port = portName(v.settings.portIndex);
    std::string advice;
    if (e.fault == LineFault::missing || e.fault == LineFault::notSerial || e.fault == LineFault::badAddress ||
        e.fault == LineFault::unresolved)
        advice = " Ellenőrizze a portot (--port, hom.cfg), a ports fájlt és az ORA_" + port + " változót (ora ports).";
    printError("%s%s%s", utf8(line).c_str(), advice.c_str(), more.c_str());
}

// A network line is connected here, as a device is opened, so that one
// another client holds is waited for as well. The command holds it until
// it ends.
void connectNetworkLine()
{
    if (rsFd < 0 && rsError().fault == LineFault::none && isNetworkTarget(rsDevice)) {
        rsAcquire();
        rsTakeFailure();   // told here, not again by the operation
    }
}

} // namespace

bool openLine(const LineChoice &v)
{
    applySerialConfig(v.settings);
    connectNetworkLine();
    if (rsError().fault == LineFault::busy && v.waitSeconds > 0) {
        // "...: ora (PID 1234)." where the holder is known.
        const LineError &e = rsError();
        const std::string holder =
            e.holderPid > 0 ? std::string(": ") + e.holder + " (PID " + std::to_string(e.holderPid) + ")." : ".";
        printError("%s: egy másik program használja%s Várakozás legfeljebb %d másodpercig, amíg felszabadul...",
                   lineDescription(v).c_str(), holder.c_str(), v.waitSeconds);
        // The holder's lock goes when it lets the line go or ends; looked
        // for five times a second, asleep in between.
        const long long deadline = nowMs() + v.waitSeconds * 1000LL;
        for (long long left; rsError().fault == LineFault::busy && (left = deadline - nowMs()) > 0;) {
            os::pollMs(nullptr, 0, int(left < 200 ? left : 200));
            setmodem();
            connectNetworkLine();
        }
        if (rsError().fault == LineFault::busy) {
            reportDeviceError(v, rsError(),
                              " " + std::to_string(v.waitSeconds) + " másodperc várakozás után sem szabadult fel.");
            return false;
        }
    }
    if (rsError().fault == LineFault::none)
        return true;
    // Waiting helps while a program holds the line, not where exclusive mode
    // outlasted the one that set it.
    const LineError &e = rsError();
    const bool nobodyHolds = e.exclusive && e.pseudoTerminal && e.holderPid == 0 && !e.holderHidden;
    reportDeviceError(v, e,
                      e.fault == LineFault::busy && !nobodyHolds ? " Megvárható a --wait MÁSODPERC kapcsolóval." : "");
    return false;
}

bool deviceFailed(const LineChoice &v)
{
    // Both must hold: a failure to take and a fault to describe. Otherwise nothing is printed and
    // the caller may give its own message.
    if (!rsTakeFailure() || rsError().fault == LineFault::none)
        return false;
    reportDeviceError(v, rsError());
    return true;
}

void reportNoAnswer(const LineChoice &v)
{
    if (deviceFailed(v))
        return;
    printError("a vezérlő nem válaszol: %s: ellenőrizze a kábelt, hogy a vezérlő be van-e kapcsolva, "
               "és a port, a sebesség, a formátum beállítását (hom.cfg, --port, --speed, --format)",
               lineDescription(v).c_str());
    // A forgotten terminal program or cat on the line takes the answers.
    const LineOpener o = findOpener(rsDevice);
    if (o.pid > 0)
        printError("a vonalat más program is nyitva tartja, és elveheti a vezérlő válaszait: %s (PID %d)", o.name,
                   o.pid);
}
