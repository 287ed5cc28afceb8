#ifndef PLATFORM_COM_PORTS_H
#define PLATFORM_COM_PORTS_H

// Which device each COM port is, and which are present: what the PC's fixed
// port addresses and its BIOS equipment list told.

#include <sys/types.h>

inline constexpr int comPortCount = 4;

// The device of each COM port unless ORA_COM1 .. ORA_COM4 names another.
extern const char *const ports[4];

// The device of COM(index + 1): the environment variable ORA_COM1 .. ORA_COM4
// when set and not empty, else /dev/ttyS0 .. /dev/ttyS3. An index outside
// 0..3 is COM2's.
const char *comDevice(int index);
// True when the device exists and is a serial line: a character device of
// the tty class, not a /dev/ttyS node behind which the kernel found no UART.
bool comPresent(int index);
// The highest COM port present (1..4), 0 when none is.
int comPortsPresent();

// True for the device number of a pseudo-terminal's slave end (Unix98),
// which a COM port may name: it has no UART, sysfs no entry for it, and it
// keeps no parity.
bool isPseudoTerminal(dev_t device);

#endif
