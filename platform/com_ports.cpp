/*
 * Maps a port index to a device path and judges from the device node and sysfs whether a serial
 * line is there. The checks go from coarse to fine: character device, sysfs entry, tty subsystem,
 * UART type. Details that cannot be read count in the port's favour.
 */
#include "platform/com_ports.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char *const ports[4] = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};

bool isPseudoTerminal(dev_t device)
{
    const unsigned maj = major(device);
    return maj >= 136 && maj <= 143;
}

const char *comDevice(int index)
{
    if (index < 0 || index >= comPortCount)
        index = 1;
    char name[] = "ORA_COM1";
    // Index 2 turns the last character into '3', giving ORA_COM3; the range check above keeps it a
    // single digit.
    name[7] = char('1' + index);
    const char *env = std::getenv(name);
    return env && *env ? env : ports[index];
}

bool comPresent(int index)
{
    struct stat st;
    if (stat(comDevice(index), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const unsigned maj = major(st.st_rdev), min = minor(st.st_rdev);
    char sys[96];
    std::snprintf(sys, sizeof sys, "/sys/dev/char/%u:%u", maj, min);
    struct stat sst;
    if (stat(sys, &sst) != 0) {
        // Without sysfs nothing more can be told.
        if (stat("/sys/dev/char", &sst) != 0)
            return true;
        return isPseudoTerminal(st.st_rdev);
    }
    char path[128], link[256];
    std::snprintf(path, sizeof path, "%s/subsystem", sys);
    // readlink writes no terminating zero, so one byte of the buffer is held back for it.
    ssize_t n = readlink(path, link, sizeof link - 1);
    if (n > 0) {
        link[n] = '\0';
        const char *base = std::strrchr(link, '/');
        if (std::strcmp(base ? base + 1 : link, "tty") != 0)
            return false;
    }
    // A serial port's type 0 is the kernel's "no UART found here".
    std::snprintf(path, sizeof path, "%s/type", sys);
    if (std::FILE *f = std::fopen(path, "r")) {
        int type = -1;
        bool read = std::fscanf(f, "%d", &type) == 1;
        std::fclose(f);
        if (read && type == 0)
            return false;
    }
    return true;
}

int comPortsPresent()
{
    // Searching from the top gives the highest port, not a count: with only COM1 and COM3 present
    // the result is 3.
    for (int i = comPortCount; i > 0; --i)
        if (comPresent(i - 1))
            return i;
    return 0;
}
