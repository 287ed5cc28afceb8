#ifndef PLATFORM_COM_PORTS_H
#define PLATFORM_COM_PORTS_H

// Which line each COM port is, where that was said, and which are present:
// what the PC's fixed port addresses and its BIOS equipment list told.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/ports_file.h"

inline constexpr int comPortCount = 4;

// The device of each COM port unless something names another.
extern const char *const ports[4];

// Where a COM port's target comes from, weakest first.
enum class ComSource { standard, file, environment };

struct ComTarget {
    std::string target;   // a device path, rfc2217://HOST:PORT or tcp://HOST:PORT
    ComSource source = ComSource::standard;
    std::string file;     // file: the ports file and its line
    int line = 0;
};

// COM(index + 1)'s target: ORA_COM1 .. ORA_COM4 when set and not empty, else
// the user's ports file, else /etc/ora/ports, else /dev/ttyS0 .. /dev/ttyS3.
// An index outside 0..3 is COM2's. The files are read once, on first use.
ComTarget comTarget(int index);
// The target of comTarget, as a string that holds until the next call.
const char *comDevice(int index);

// Reads the ports files afresh (the user's, then the system's) and gives the
// lines refused, which map nothing; the others still count.
const std::vector<PortsFileError> &loadComPorts();
// The same, the files read only the first time.
const std::vector<PortsFileError> &comPortsFileErrors();

// What a target names.
enum class TargetKind { device, rfc2217, tcp };
TargetKind targetKind(std::string_view target);
// HOST and PORT of rfc2217://HOST:PORT or tcp://HOST:PORT (an IPv6 host
// without its brackets). False for a device or a malformed address.
bool networkAddress(std::string_view target, std::string &host, int &port);

// True when the device exists and is a serial line (a character device of
// the tty class, not a /dev/ttyS node behind which the kernel found no UART),
// or the target is a network address, which is there until a connection
// says otherwise.
bool comPresent(int index);
// The same for a device path; root is where sysfs is mounted, less its
// /sys (another tree for a test).
bool serialLinePresent(const char *device, const std::string &root = "");
// The highest COM port present (1..4), 0 when none is.
int comPortsPresent();

// True for the device number of a pseudo-terminal's slave end (Unix98),
// which a COM port may name: it has no UART, sysfs no entry for it, and it
// keeps no parity.
bool isPseudoTerminal(dev_t device);

#endif
