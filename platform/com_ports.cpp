/*
 * Resolves the four COM ports to their targets and tells which of them have a line behind them. A
 * target comes from the environment, looked up at each call, or from a static table filled on
 * first use with the built-in device names and then the ports files. Loading again replaces the
 * whole table together with its errors. A network target counts as present by its form alone,
 * while a local one is checked through its device node and sysfs.
 */
#include "platform/com_ports.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char *const ports[4] = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};

namespace {

struct Loaded {
    bool done = false;
    std::array<ComTarget, comPortCount> fromFiles;
    std::vector<PortsFileError> errors;
};

Loaded &loaded()
{
    static Loaded l;
    return l;
}

} // namespace

// The returned reference stays valid for the whole run, but a later load replaces the list behind
// it.
const std::vector<PortsFileError> &loadComPorts()
{
    Loaded &l = loaded();
    l = Loaded{};
    l.done = true;
    for (int i = 0; i < comPortCount; ++i)
        l.fromFiles[std::size_t(i)] = {ports[i], ComSource::standard, "", 0};
    // The system's file first, so that the user's overrides it port by port.
    for (const std::string &path : {std::string(systemPortsFile), userPortsFile()}) {
        const PortsFile f = readPortsFile(path);
        l.errors.insert(l.errors.end(), f.errors.begin(), f.errors.end());
        for (std::size_t i = 0; i < comPortCount; ++i)
            if (!f.target[i].empty())
                l.fromFiles[i] = {f.target[i], ComSource::file, f.path, f.line[i]};
    }
    return l.errors;
}

const std::vector<PortsFileError> &comPortsFileErrors()
{
    return loaded().done ? loaded().errors : loadComPorts();
}

ComTarget comTarget(int index)
{
    if (index < 0 || index >= comPortCount)
        index = 1;
    char name[] = "ORA_COM1";
    // Overwrites the final digit: index 2 gives ORA_COM3.
    name[7] = char('1' + index);
    const char *env = std::getenv(name);
    if (env && *env)
        return {env, ComSource::environment, "", 0};
    // Called only to have the table filled before it is read; the errors are not needed here.
    comPortsFileErrors();
    return loaded().fromFiles[std::size_t(index)];
}

// Each port has its own held string, so a pointer for COM1 survives a call for COM2 but not the
// next one for COM1.
const char *comDevice(int index)
{
    static std::array<std::string, comPortCount> held;
    if (index < 0 || index >= comPortCount)
        index = 1;
    held[std::size_t(index)] = comTarget(index).target;
    return held[std::size_t(index)].c_str();
}

TargetKind targetKind(std::string_view target)
{
    if (target.substr(0, 10) == "rfc2217://")
        return TargetKind::rfc2217;
    if (target.substr(0, 6) == "tcp://")
        return TargetKind::tcp;
    return TargetKind::device;
}

bool networkAddress(std::string_view target, std::string &host, int &port)
{
    // Past this test the colon, the closing bracket and a port of 1 to 65535 are certain, which
    // the cutting below relies on. On false, host and port keep what they held.
    if (targetKind(target) == TargetKind::device || !targetRefusal(target).empty())
        return false;
    std::string_view address = target.substr(target.find("://") + 3);
    const std::size_t colon = address.rfind(':');
    std::string_view h = address.substr(0, colon);
    if (!h.empty() && h.front() == '[') {
        h.remove_prefix(1);
        h.remove_suffix(1);
    }
    host = std::string(h);
    port = std::atoi(std::string(address.substr(colon + 1)).c_str());
    return true;
}

bool isPseudoTerminal(dev_t device)
{
    const unsigned maj = major(device);
    return maj >= 136 && maj <= 143;
}

bool serialLinePresent(const char *device, const std::string &root)
{
    struct stat st;
    if (stat(device, &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const unsigned maj = major(st.st_rdev), min = minor(st.st_rdev);
    const std::string sys =
        root + "/sys/dev/char/" + std::to_string(maj) + ":" + std::to_string(min);
    struct stat sst;
    if (stat(sys.c_str(), &sst) != 0) {
        // Without sysfs nothing more can be told.
        if (stat((root + "/sys/dev/char").c_str(), &sst) != 0)
            return true;
        // Sysfs is there but has no entry for this number, so only a pseudo-terminal still counts.
        return isPseudoTerminal(st.st_rdev);
    }
    char link[256];
    std::string path = sys + "/subsystem";
    // readlink adds no terminator, hence the byte kept free for it.
    ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
    if (n > 0) {
        link[n] = '\0';
        const char *base = std::strrchr(link, '/');
        if (std::strcmp(base ? base + 1 : link, "tty") != 0)
            return false;
    }
    // A serial port's type 0 is the kernel's "no UART found here".
    path = sys + "/type";
    if (std::FILE *f = std::fopen(path.c_str(), "r")) {
        int type = -1;
        bool read = std::fscanf(f, "%d", &type) == 1;
        std::fclose(f);
        // A type that is missing or not a number does not rule the line out.
        if (read && type == 0)
            return false;
    }
    return true;
}

bool comPresent(int index)
{
    const ComTarget t = comTarget(index);
    if (targetKind(t.target) != TargetKind::device)
        return true;
    return serialLinePresent(t.target.c_str());
}

int comPortsPresent()
{
    // Searches from the top, so gaps do not matter: with only COM1 and COM3 present the answer is
    // 3.
    for (int i = comPortCount; i > 0; --i)
        if (comPresent(i - 1))
            return i;
    return 0;
}
