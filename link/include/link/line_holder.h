#ifndef LINK_LINE_HOLDER_H
#define LINK_LINE_HOLDER_H

// Who holds a line and whose it is, for the operator's text when a device
// cannot be opened or does not answer: looked up in /proc and the user and
// group databases.

#include <sys/types.h>

struct LineError;

// The program holding an advisory lock on the device: e.holder and
// e.holderPid, left as they are when none is found.
void findLockHolder(const char *device, LineError &e);

// A program that has a line open.
struct LineOpener {
    int pid = 0;            // 0 when none was found
    char name[32] = "";     // its name, plain characters only
    bool hidden = false;    // some processes (another user's) could not be looked into
};

// A process besides this one that has the device open, matched by device
// number, so that every name of it counts (a by-id link, ORA_COMn's link,
// another node). A process that also holds the master end of a
// pseudo-terminal is the line's other end (a simulator, a relay), not a
// second user of it.
LineOpener findOpener(dev_t device);
// The same for a path; none when it names no device.
LineOpener findOpener(const char *device);

// Who holds the device in exclusive mode: e.holder and e.holderPid when
// found, e.holderHidden when processes of other users may hide it, and
// e.pseudoTerminal (where exclusive mode outlasts its program).
void findExclusiveHolder(const char *device, LineError &e);

// Whose the device is, for advice on a permission problem: e.owner,
// e.group and e.groupMayUse.
void findDeviceOwner(const char *device, LineError &e);

#endif
