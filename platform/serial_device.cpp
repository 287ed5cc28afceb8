/*
 * Describes a serial device by following its device number into sysfs, and lists the machine's
 * lines by doing so for the tty entries that have hardware behind them. The description starts as
 * missing and is refined step by step: existing node, serial line, pseudo-terminal, then USB
 * adapter or built-in port from sysfs. Whatever sysfs does not give stays an empty string. The
 * root prefix moves only the sysfs and by-id lookups; the device path itself is used as given.
 */
#include "platform/serial_device.h"

#include "platform/com_ports.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The first line of a small sysfs file, "" when there is none; only
// printable characters pass, since a USB descriptor says what it likes.
std::string sysfsValue(const std::string &path)
{
    std::string value;
    // The "e" opens the file close-on-exec, so a child process does not inherit it.
    if (std::FILE *f = std::fopen(path.c_str(), "re")) {
        char line[256];
        if (std::fgets(line, sizeof line, f))
            for (const char *p = line; *p && *p != '\n'; ++p)
                value.push_back(*p >= ' ' && *p < 0x7F ? *p : '?');
        std::fclose(f);
    }
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    return value;
}

// Follows all links; empty when the path does not resolve, which the callers take as no such
// entry.
std::string realPath(const std::string &path)
{
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

std::string baseName(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> byIdNames(dev_t number, const std::string &root)
{
    std::vector<std::string> names;
    const std::string folder = root + "/dev/serial/by-id";
    if (DIR *d = opendir(folder.c_str())) {
        while (const dirent *e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            const std::string link = folder + "/" + e->d_name;
            struct stat st;
            // stat follows the link, so names are matched by the device they lead to and not by
            // their spelling. A dangling link is skipped.
            if (stat(link.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == number)
                names.push_back(link);
        }
        closedir(d);
    }
    // readdir gives no fixed order; sorting keeps the result the same from call to call.
    std::sort(names.begin(), names.end());
    return names;
}

// What sysfs says of the character device `number`.
void fromSysfs(SerialDevice &d, const std::string &root)
{
    const std::string sys =
        realPath(root + "/sys/dev/char/" + std::to_string(major(d.number)) + ":" + std::to_string(minor(d.number)));
    if (sys.empty())
        return;
    d.name = baseName(sys);
    // The driver entry is a link to the driver's folder, whose last part is the name. Without a
    // driver both steps pass on an empty string.
    d.driver = baseName(realPath(sys + "/device/driver"));
    // The USB device is the first folder up the path with a vendor id.
    const std::size_t top = realPath(root + "/sys").size() + std::strlen("/devices");
    // Starts at the tty's own folder and drops one path part a turn, stopping at /sys/devices. The
    // nearest match must win, because a USB hub further up has an idVendor of its own.
    for (std::string up = sys; up.size() > top; up = up.substr(0, up.rfind('/'))) {
        if (access((up + "/idVendor").c_str(), R_OK) == 0) {
            d.kind = SerialKind::usbAdapter;
            d.vendorId = sysfsValue(up + "/idVendor");
            d.productId = sysfsValue(up + "/idProduct");
            d.maker = sysfsValue(up + "/manufacturer");
            d.product = sysfsValue(up + "/product");
            d.serial = sysfsValue(up + "/serial");
            return;
        }
    }
    // Reached only when no USB device was found above. Without a type file the kind stays as the
    // caller set it.
    const std::string type = sysfsValue(sys + "/type");
    if (!type.empty()) {
        d.kind = type == "0" ? SerialKind::notSerial : SerialKind::uart;
        const std::string port = sysfsValue(sys + "/port");
        // A port of 0x0 means there is no I/O address to show, so the field stays empty.
        if (port != "0x0")
            d.ioPort = port;
    }
}

} // namespace

SerialDevice describeSerialDevice(const std::string &path, const std::string &root)
{
    SerialDevice d;
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return d;
    d.node = realPath(path);
    // Stands for any node that fails the next test; such a device still reports its node, but no
    // number or names.
    d.kind = SerialKind::notSerial;
    if (!S_ISCHR(st.st_mode) || !serialLinePresent(path.c_str(), root))
        return d;
    d.number = st.st_rdev;
    // Settled before sysfs is asked, which has no entry for a pseudo-terminal.
    if (isPseudoTerminal(st.st_rdev)) {
        d.kind = SerialKind::pseudoTerminal;
        return d;
    }
    // The fallback kind, set before fromSysfs because that overwrites it only when it learns more.
    // The number must be set by then too, as the sysfs path is built from it.
    d.kind = SerialKind::otherSerial;
    fromSysfs(d, root);
    d.byId = byIdNames(st.st_rdev, root);
    return d;
}

std::vector<SerialDevice> serialDevicesPresent()
{
    std::vector<SerialDevice> found;
    DIR *d = opendir("/sys/class/tty");
    if (!d)
        return found;
    std::vector<std::string> names;
    while (const dirent *e = readdir(d)) {
        // Only a line with hardware behind it has a device; consoles and
        // pseudo-terminals have none.
        const std::string sys = std::string("/sys/class/tty/") + e->d_name;
        if (e->d_name[0] != '.' && access((sys + "/device").c_str(), F_OK) == 0)
            names.push_back(e->d_name);
    }
    closedir(d);
    // The order is by character, so ttyS10 comes before ttyS2.
    std::sort(names.begin(), names.end());
    for (const std::string &n : names) {
        SerialDevice s = describeSerialDevice("/dev/" + n);
        // Drops entries whose node is not in /dev and ttyS ports without a UART, which have a
        // device folder all the same.
        if (s.kind != SerialKind::missing && s.kind != SerialKind::notSerial)
            found.push_back(std::move(s));
    }
    return found;
}
