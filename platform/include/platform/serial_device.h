#ifndef PLATFORM_SERIAL_DEVICE_H
#define PLATFORM_SERIAL_DEVICE_H

// What a serial device is, as the kernel tells it in sysfs, and which serial
// lines the machine has: for the operator looking for the controller's line.

#include <sys/types.h>

#include <string>
#include <vector>

enum class SerialKind {
    missing,          // no such file
    notSerial,        // there, but no serial line (a file, /dev/null, a /dev/ttyS without a UART)
    uart,             // a serial port of the machine itself
    usbAdapter,       // a USB serial adapter (ttyUSB, ttyACM)
    pseudoTerminal,   // the slave end of a pseudo-terminal
    otherSerial,      // a serial line sysfs says no more about
};

struct SerialDevice {
    SerialKind kind = SerialKind::missing;
    std::string node;         // the device file, links followed
    std::string name;         // the kernel's name: ttyS0, ttyUSB0
    dev_t number = 0;         // its device number
    std::string ioPort;       // uart: its I/O address ("0x3F8") where sysfs gives it
    std::string driver;       // the kernel driver (ftdi_sio, cdc_acm, serial8250)
    // usbAdapter: from the USB device's descriptors.
    std::string maker, product, serial, vendorId, productId;
    std::vector<std::string> byId;   // its names under /dev/serial/by-id
};

// root: where /sys and /dev/serial/by-id are looked for, less those names
// ("" for the machine's own; another tree for a test).
SerialDevice describeSerialDevice(const std::string &path, const std::string &root = "");
// The machine's serial lines (not pseudo-terminals, not the /dev/ttyS nodes
// without a UART), by their kernel names.
std::vector<SerialDevice> serialDevicesPresent();

#endif
