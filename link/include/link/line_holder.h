#ifndef LINK_LINE_HOLDER_H
#define LINK_LINE_HOLDER_H

// Who holds a line and whose it is, for the operator's text when a device
// cannot be opened: looked up in /proc and the user and group databases.

struct LineError;

// The program holding an advisory lock on the device: e.holder and
// e.holderPid, left as they are when none is found.
void findLockHolder(const char *device, LineError &e);

// Whose the device is, for advice on a permission problem: e.owner,
// e.group and e.groupMayUse.
void findDeviceOwner(const char *device, LineError &e);

#endif
