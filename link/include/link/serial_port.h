#ifndef LINK_SERIAL_PORT_H
#define LINK_SERIAL_PORT_H

// The serial line to the controller: one of the four COM ports, reached
// through the operating system's serial device and used a byte at a time.
// Plain functions over the globals below. Nothing here draws or asks. Of
// the world outside the line it uses the console's keyboard test and wait,
// the clock, the COM table (platform/com_ports.h), and, to say why a line
// cannot be used, the lookups of link/line_holder.h (/proc, the user and
// group databases); a network line goes through link/network_line.h.
//
// port, sebes and format only record a choice; setmodem opens the device
// (or keeps the one already open) and programs it; a network line
// (rfc2217://, tcp://) it only notes, to be connected by rsAcquire. The line is held only
// while it is used: rsAcquire takes it for an operation, rsRelease lets it
// go and the settings stay. A device that cannot be used is remembered in
// rsError(), and every operation then behaves as a line on which nothing
// answers.

#include <climits>
#include <termios.h>

// Results of a receive besides a byte 0..255.
inline constexpr int COM_USER_BREAK = 256;   // a key is waiting; it stays waiting
inline constexpr int COM_TIMEOUT = 257;      // nothing arrived in time

// How long rsin waits for a byte. One byte at 600 bit/s with parity and two
// stop bits takes 20 ms; the rest leaves the controller time to start its
// answer and covers the latency of USB adapters.
inline constexpr int rsReceiveMs = 100;
// How long rsout waits for room in the device's output queue, and how long a
// receive waits beyond the computed end of what was sent for it to leave.
inline constexpr int rsSendMs = 1000;

// Per speed index: bit/s and the termios speed.
extern const unsigned baud[5][2];
// Per format index: the line control value of the PC's UART, whose bits give
// the frame: bit 2 two stop bits, bit 3 parity on, bit 4 even parity (8 data
// bits in bits 0-1). An index outside the table means 0x1B.
extern const unsigned char formats[6];

extern short RS_sebes;    // speed index, row of baud
extern short RS_format;   // format index, entry of formats
extern short RS_port;     // port index 0..3 (COM1..COM4) as last given to port()

// In place of the UART's base address: the open device of the selected
// port (-1 while there is none) and its path (kept once it is let go).
extern int rsFd;
extern char rsDevice[PATH_MAX];

// The line settings setmodem last asked the device for. A pseudo-terminal
// keeps the speed and the stop bits but not the parity, so this is where the
// parity asked for can be seen.
extern termios rsAsked;

int port(int x);     // RS_port = x; the device is opened by setmodem
int sebes(int x);    // RS_sebes = x
int format(int x);   // RS_format = x
// Opens the selected port's device if it is not the one open (or the one
// open can no longer serve), and programs it: the speed of baud, 8 data
// bits, the stop bits and parity of formats, raw, receiver on, modem lines
// ignored, no hang-up on close, DTR on, RTS off. An index outside its table
// takes the default: COM2, 4800 bit/s, format 0x1B.
void setmodem();
// Takes the line for an operation, before its first synchronisation: a
// device held that has hung up or vanished is closed and opened afresh, one
// not held is opened and programmed; a network line (rfc2217://, tcp://),
// which setmodem leaves unconnected, is connected and set up here. False
// when the line cannot be used; rsError() says why and rsTakeFailure()
// reports it. False with LineFault::none when a key stopped the connecting
// (the key stays waiting).
bool rsAcquire();
// Lets the line go: the device is closed, the settings stay for the next
// rsAcquire, and DTR stays as it was set. Another program may take it.
void rsRelease();
// Sends one byte; 0 sent, 1 not sent. Returns once at most the byte just
// written is still on its way, as the UART did.
int rsout(int c);
// One received byte 0..255, COM_USER_BREAK, or COM_TIMEOUT after
// rsReceiveLimitNs(). The wait starts once what was sent before has left.
int rsin();
// The same with a limit of its own, in milliseconds (on a network line the
// round trip measured at connect besides).
int rsinWithin(int ms);
// What one byte takes on the line at the settings last programmed.
long long rsByteNs();
// How long rsin waits for a byte: rsReceiveMs, and on a network line the
// round trip measured at connect besides, so that the network's latency is
// not taken for a silent controller.
long long rsReceiveLimitNs();
// 1 when a received byte is waiting, else 0.
int rsstat();
// Sends sync_byte until valasz comes back: 0, COM_USER_BREAK, or COM_TIMEOUT
// on the 15th receive that timed out. Resends after each time-out and each
// time count passes 18, count starting at 0 with the first byte. On a line
// that keeps sending other bytes, each receive limit that passes without
// the answer counts as a time-out, so that a synchronisation always ends.
// Uses the line held: a device that went away is not opened again here.
int sync(int sync_byte, int valasz);
void breakon();
void breakoff();
// A 500 ms break on the line.
void rsbreak();

// Why the line cannot be used, for the operator.
// A network line: badAddress (not HOST:PORT), unresolved (no such host),
// unreachable (refused, timed out: error), notDeviceServer (no telnet
// BINARY both ways: refused, or ETIMEDOUT when not answered); busy when the
// server closes at once (its line taken), refused when it acknowledges
// other settings than asked, lost when the connection goes.
enum class LineFault { none, missing, denied, busy, notSerial, refused, lost, other,
                       badAddress, unresolved, unreachable, notDeviceServer };
struct LineError {
    LineFault fault;
    int error;               // errno, 0 if none
    char device[PATH_MAX];   // the device it concerns
    char group[64];          // denied: the group that owns the device
    char owner[64];          // denied: the user who owns it
    bool groupMayUse;        // denied: the group (not root's) may read and write it
    char holder[32];         // busy: the program holding it, "" when unknown
    int holderPid;           // busy: its process id, 0 when unknown
    bool exclusive;          // busy: the device is in exclusive mode, not locked
    bool holderHidden;       // busy, exclusive, no holder found: another user's processes may hide it
    bool pseudoTerminal;     // busy, exclusive: a pseudo-terminal, whose exclusive mode outlasts its program
};
// The last fault; LineFault::none once the line was programmed.
const LineError &rsError();
// True when an operation needed the line since the last call and found it
// unusable or lost it. Start-up and settings that fail alone do not count.
bool rsTakeFailure();
// True when no device is held because the last attempt to open or program
// one failed, not because the line was lost in use.
bool rsUnusable();

#endif
