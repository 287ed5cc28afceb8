/*
 * Carries out the ports command: it lists what stands behind the COM ports, or with --set changes
 * one port's entry in the user's ports file. The listing resolves a port to its target, tells a
 * network address from a device, and prints identity, access and holder for a device, or a
 * connection trial for an RFC 2217 server. A second pass over the serial devices present reports
 * those no port points to. The trial goes through the serial driver's shared state (rsFd,
 * rsError), so it lets the line go and takes the failure before the next port is handled.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "exit_codes.h"
#include "line_options.h"
#include "line_setup.h"
#include "link/line_error.h"
#include "link/line_holder.h"
#include "link/network_line.h"
#include "link/serial_port.h"
#include "os/replace_file.h"
#include "platform/com_ports.h"
#include "platform/serial_device.h"
#include "text_out.h"
#include "usage.h"

namespace {

// index counts from 0 while the variable names count from 1: index 1 gives ORA_COM2.
std::string sourceText(const ComTarget &t, int index)
{
    switch (t.source) {
    case ComSource::environment: return "az ORA_COM" + std::to_string(index + 1) + " környezeti változóból";
    case ComSource::file: return t.file + ", " + std::to_string(t.line) + ". sor";
    default: return "alapértelmezés";
    }
}

// "USB-adapter: FTDI FT232R USB UART, sorozatszám A50285BI (0403:6001, ttyUSB0, ftdi_sio)".
std::string kindText(const SerialDevice &d)
{
    // Kinds without a phrase of their own give an empty string; printPort returns on missing and
    // notSerial before it asks for one.
    std::string s;
    switch (d.kind) {
    case SerialKind::uart:
        s = "valódi soros port (UART";
        if (!d.ioPort.empty())
            s += ", I/O " + d.ioPort;
        return s + ", " + d.name + ")";
    case SerialKind::usbAdapter: {
        s = "USB-adapter:";
        for (const std::string *p : {&d.maker, &d.product})
            if (!p->empty())
                s += " " + *p;
        if (!d.serial.empty())
            s += ", sorozatszám " + d.serial;
        s += " (" + d.vendorId + ":" + d.productId + ", " + d.name;
        if (!d.driver.empty())
            s += ", " + d.driver;
        return s + ")";
    }
    case SerialKind::pseudoTerminal: return "pszeudoterminál (" + d.node + ")";
    case SerialKind::otherSerial: return "soros vonal (" + (d.name.empty() ? d.node : d.name) + ")";
    default: return "";
    }
}

// The udev rule that gives an adapter a name of its own and the group that
// may use it.
std::string udevRule(const SerialDevice &d, const std::string &name)
{
    // The serial number is matched only when the adapter reports one; without it the rule fits any
    // adapter of the same vendor and product id.
    std::string rule = "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"" + d.vendorId + "\", ATTRS{idProduct}==\"" +
                       d.productId + "\"";
    if (!d.serial.empty())
        rule += ", ATTRS{serial}==\"" + d.serial + "\"";
    return rule + ", SYMLINK+=\"" + name + "\", GROUP=\"dialout\", MODE=\"0660\"";
}

// An adapter with no name that stays, or that only root may use, wants a rule.
bool wantsUdevRule(const SerialDevice &d)
{
    if (d.kind != SerialKind::usbAdapter)
        return false;
    // LineError serves here only as the carrier of the owner and group fields, no fault is being
    // reported. An adapter that has a by-id name and whose group may use it gets no suggestion.
    LineError owner{};
    findDeviceOwner(d.node.c_str(), owner);
    return d.byId.empty() || !owner.groupMayUse;
}

void suggestUdevRule(const SerialDevice &d, const std::string &name)
{
    std::printf("    javaslat: udev-szabály állandó névvel és a dialout csoporttal, "
                "/etc/udev/rules.d/60-ora.rules:\n      %s\n",
                udevRule(d, name).c_str());
}

void printAccess(const SerialDevice &d)
{
    // access() asks about permissions for the real user without opening the device, so a line in
    // use by another program is not disturbed. When it refuses, the group's rights decide the
    // advice: joining the group, or a udev rule where only the owner may use the device.
    LineError owner{};
    findDeviceOwner(d.node.c_str(), owner);
    if (access(d.node.c_str(), R_OK | W_OK) == 0)
        std::printf("    megnyithatja: igen (%s:%s)\n", owner.owner, owner.group);
    else if (owner.groupMayUse)
        std::printf("    megnyithatja: nem; a(z) \"%s\" csoport tagjai használhatják "
                    "(sudo adduser %s %s, majd új bejelentkezés)\n",
                    owner.group, std::getenv("USER") ? std::getenv("USER") : "FELHASZNÁLÓ", owner.group);
    else
        std::printf("    megnyithatja: nem; csak \"%s\" használhatja, hozzáférés udev-szabállyal: "
                    "GROUP=\"dialout\"\n",
                    owner.owner);
    LineError holder{};
    findLockHolder(d.node.c_str(), holder);
    if (holder.holder[0] && holder.holderPid > 0)
        std::printf("    használja: %s (PID %d)\n", holder.holder, holder.holderPid);
    else
        std::printf("    használja: senki\n");
}

// What the device server does with the settings: one connection, as an
// operation makes it, at the command's speed and format (hom.cfg's).
void printServerAnswer(LineChoice v, int index)
{
    // v is a copy, so choosing the port here leaves the caller's settings as they were for the
    // next port.
    v.settings.portIndex = index;
    applySerialConfig(v.settings);
    // With no descriptor and no fault the line is merely not connected yet, and this makes the
    // connection. A fault already noted skips it and is told below.
    if (rsFd < 0 && rsError().fault == LineFault::none)
        rsAcquire();
    if (rsFd < 0) {
        const LineErrorReason r = lineErrorReason(rsError());
        std::string why;
        for (int i = 0; i < r.lines; ++i)
            why += (i ? " " : "") + utf8(r.line[i]);
        std::printf("    kapcsolódás: %s\n", why.c_str());
        // The failure has been printed here; taking it keeps a later use of the driver from
        // reporting it again.
        rsTakeFailure();
        return;
    }
    // The report is a reference to the driver's own data, so it is read and printed before the
    // line is released. A round trip of 2500000 ns prints as 2.5 ms, and an empty list of
    // unconfirmed requests means the server confirmed them all.
    const NetworkLineReport &report = networkLineReport();
    char missing[256];
    unconfirmedRequests(report, missing, sizeof missing);
    std::printf("    kapcsolódás: rendben (%s, körbejárás %.1f ms); %s\n", lineDescription(v).c_str(),
                double(report.roundTripNs) / 1e6,
                missing[0] ? ("a kiszolgáló nem nyugtázta: " + utf8(missing)).c_str()
                           : "a kiszolgáló minden beállítást nyugtázott");
    rsRelease();
    rsTakeFailure();
}

// A null line means there are no usable settings: an RFC 2217 address is then described but not
// connected to. Raw TCP targets are never tried. Network targets return early, since the device
// checks further down need a device node.
void printPort(int index, const LineChoice *line)
{
    const ComTarget t = comTarget(index);
    std::printf("COM%d = %s  (%s)\n", index + 1, t.target.c_str(), sourceText(t, index).c_str());
    if (const TargetKind kind = targetKind(t.target); kind != TargetKind::device) {
        std::string host;
        int port = 0;
        if (!networkAddress(t.target, host, port))
            std::printf("    hibás hálózati cím\n");
        else if (kind == TargetKind::rfc2217) {
            std::printf("    hálózati cím, RFC 2217 (%s, %d-es port): a program műveletenként kapcsolódik, "
                        "és minden kapcsolódáskor beállítja a sebességet és a formátumot\n",
                        host.c_str(), port);
            if (line)
                printServerAnswer(*line, index);
        }
        else
            std::printf("    hálózati cím, nyers TCP (%s, %d-es port): a túloldal beállításai a sajátjai, "
                        "a sebességet és a formátumot ott kell beállítani\n",
                        host.c_str(), port);
        return;
    }
    const SerialDevice d = describeSerialDevice(t.target);
    if (d.kind == SerialKind::missing) {
        std::printf("    nincs meg: az eszköz nem található\n");
        return;
    }
    if (d.kind == SerialKind::notSerial) {
        std::printf("    nincs meg: %s nem soros vonal\n", d.node.c_str());
        return;
    }
    std::printf("    megvan: %s\n", kindText(d).c_str());
    printAccess(d);
    // A bare ttyUSB number follows the plugging order; the by-id name stays.
    if (!d.byId.empty() && t.target.rfind("/dev/serial/", 0) != 0)
        std::printf("    állandó neve: %s\n", d.byId.front().c_str());
    // The suggested name follows the port: index 1 gives ora-com2.
    if (wantsUdevRule(d))
        suggestUdevRule(d, "ora-com" + std::to_string(index + 1));
}

void printUnmapped()
{
    // Devices are compared by device number, not by path: stat() follows links, so a by-id link
    // and the ttyUSB0 it leads to count as the same device. An entry left at 0 means that port has
    // no character device, and the comparison skips it.
    dev_t mapped[comPortCount] = {};
    for (int i = 0; i < comPortCount; ++i) {
        const ComTarget t = comTarget(i);
        struct stat st;
        if (targetKind(t.target) == TargetKind::device && stat(t.target.c_str(), &st) == 0 && S_ISCHR(st.st_mode))
            mapped[i] = st.st_rdev;
    }
    bool any = false;
    for (const SerialDevice &d : serialDevicesPresent()) {
        bool isMapped = false;
        for (dev_t m : mapped)
            isMapped = isMapped || (m && m == d.number);
        if (isMapped)
            continue;
        if (!any)
            std::printf("\nSoros eszközök, amelyekre egyik COM sem mutat:\n");
        any = true;
        std::printf("%s  %s\n", d.node.c_str(), kindText(d).c_str());
        for (const std::string &n : d.byId)
            std::printf("    %s\n", n.c_str());
        if (wantsUdevRule(d))
            suggestUdevRule(d, "ora-" + d.name);
    }
    if (!any)
        std::printf("\nMás soros eszköz nincs.\n");
}

// Every check comes before the first write: port, target, old file, then the new text as a whole.
// The caller has made sure that --set has a value, which is dereferenced here without a test.
int setPort(const Arguments &a)
{
    const auto index = parsePort(*a.value("--set"));
    if (!index)
        return usageError(("ports --set: érvénytelen port: " + *a.value("--set") + " (COM1, COM2, COM3 vagy COM4)").c_str());
    if (a.operands.empty())
        return usageError("ports --set: hiányzik, mire mutasson a port");
    const std::string &target = a.operands[0];
    if (const std::string why = targetRefusal(target); !why.empty())
        return usageError(("ports --set: " + target + ": " + utf8(why)).c_str());
    const std::string path = userPortsFile();
    if (path.empty()) {
        printError("nincs hová írni: sem a HOME, sem az XDG_CONFIG_HOME nincs megadva");
        return exitUsage;
    }
    const PortsFile old = readPortsFile(path);
    // Only a file that was read whole is rewritten, and only into one that
    // holds no other bad line: what the operator wrote there stays his to mend.
    for (const PortsFileError &e : old.errors)
        if (e.line == 0) {
            printPortsFileError(e);
            return exitUsage;
        }
    // The edited text is parsed in memory, under the real path so that messages name the right
    // file. One remaining bad line anywhere stops the command with the file unchanged.
    const std::string text = withPortSet(old.text, *index, target);
    const PortsFile next = parsePortsFile(text, path);
    if (!next.errors.empty()) {
        for (const PortsFileError &e : next.errors)
            printPortsFileError(e);
        printError("a ports fájl nem változott: előbb a hibás sorokat kell kijavítani");
        return exitUsage;
    }
    // mkdir() makes one level at a time, so the parent comes first: /x/y/ports needs /x, then
    // /x/y. A folder that exists already is no error.
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string parent = folder.substr(0, folder.rfind('/'));
    for (const std::string &f : {parent, folder})
        if (mkdir(f.c_str(), 0700) != 0 && errno != EEXIST) {
            printError("%s: a mappa nem hozható létre: %s", f.c_str(), std::strerror(errno));
            return exitUsage;
        }
    const os::ReplaceResult r = os::replaceFile(path, text);
    if (!r.ok()) {
        printError("%s: nem menthető: %s", path.c_str(), std::strerror(r.error));
        return r.status == os::ReplaceStatus::notWritten ? exitFailure : exitUsage;
    }
    std::printf("COM%d = %s  (%s)\n", *index + 1, target.c_str(), path.c_str());
    // An environment variable takes precedence over the file, so the new entry may have no effect
    // yet. That is told on standard error, but the save succeeded and the status stays exitOk.
    const ComTarget now = comTarget(*index);
    if (now.source == ComSource::environment)
        printError("az ORA_COM%d környezeti változó felülírja: %s", *index + 1, now.target.c_str());
    return exitOk;
}

} // namespace

int portsCommand(const Arguments &a)
{
    if (a.value("--set"))
        return setPort(a);
    if (!a.operands.empty())
        return usageError(("ports: fölösleges argumentum: " + a.operands[0]).c_str());
    // Bad lines in a ports file do not stop the listing; they only turn the exit status into
    // exitUsage at the end.
    const bool fileOk = reportPortsFileErrors();
    // The settings a device server is asked for; without them (a bad
    // hom.cfg or option) the servers are not asked.
    LineChoice line;
    // fileOk is tested first because lineFromArguments reports the ports files' errors itself, and
    // would print the same lines twice.
    const bool haveLine = fileOk && lineFromArguments(a, line);
    for (int i = 0; i < comPortCount; ++i)
        printPort(i, haveLine ? &line : nullptr);
    printUnmapped();
    return fileOk ? exitOk : exitUsage;
}
