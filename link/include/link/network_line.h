#ifndef LINK_NETWORK_LINE_H
#define LINK_NETWORK_LINE_H

// A serial line reached over the network, for the serial driver: an
// RFC 2217 device server (telnet BINARY both ways, the line set up from
// the program's settings on every connect) or a raw TCP port (the bytes as
// they are, the far end's settings its own). One connection at a time, made
// when an operation takes the line and closed when it lets it go: a device
// server forgets its settings when the connection closes.
//
// Every wait is in poll() on the socket and the keyboard; a key stops the
// connecting and stays waiting.

#include "link/serial_port.h"
#include "link/telnet_rfc2217.h"

#include <climits>
#include <cstddef>
#include <cstdint>

enum class NetworkOpenEnd { open, stopped, failed };

struct NetworkOpenResult {
    NetworkOpenEnd end;
    LineFault fault;   // failed: why
    int error;         // failed: errno where one applies
};

// Resolves, connects and, for rfc2217://, negotiates and sends the settings,
// all within a few seconds. A request the server does not acknowledge is
// not an error; an acknowledged value other than the one asked refuses the
// line.
NetworkOpenResult networkOpen(const char *target, const ComPortSettings &settings);
// The socket, -1 when none is open.
int networkFd();
// Closes it; bytes not yet written are sent first, where the socket takes them.
void networkClose();
// The connection was closed by the far end or failed.
bool networkStale();

// The next data byte; -1 when none is waiting, -2 when the connection is
// gone (error: errno, 0 when the far end closed it).
int networkReadByte(int &error);
// True when a data byte is waiting (what the socket holds is taken in first).
bool networkDataWaiting();
// Holds a byte for the next write: a frame leaves in one write.
void networkQueue(unsigned char b);
// Data bytes held and not yet written.
std::size_t networkQueued();
// Writes what is held; false when the connection is gone (error as above).
bool networkFlush(int &error);
// Drops what was received; on a device server that acknowledges purges,
// also what it received from the line, and what is still on its way.
void networkDiscardInput();
void networkBreak(bool on);
// The round trip measured at connect (0 before one).
std::int64_t networkRoundTripNs();

// What the last connection's server did with the settings, for `ora ports`.
struct NetworkLineReport {
    bool connected;                          // a connection was made (and negotiated)
    char target[PATH_MAX];
    bool rfc2217;                            // false: raw TCP, the far end's settings are its own
    bool comPortOption;                      // the server took RFC 2217's serial line control
    bool confirmed[portRequestCount];        // acknowledged by the server
    ComPortSettings asked, acknowledged;     // acknowledged: 0 where not
    std::int64_t roundTripNs;
};
const NetworkLineReport &networkLineReport();
// The request's name for the operator (code page 852).
const char *portRequestName(PortRequest r);
// "DTR be, RTS ki" for what the last connection's server did not confirm,
// "" when it confirmed everything or there was none.
void unconfirmedRequests(const NetworkLineReport &r, char *out, std::size_t n);

#endif
