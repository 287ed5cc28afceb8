#ifndef LINK_PROGRAM_TRANSFER_H
#define LINK_PROGRAM_TRANSFER_H

// The three program exchanges with the controller, on the serial driver:
// sending the 50 programs, reading them back, storing them in the
// controller's EEPROM. They report each slot to a display and leave the
// showing to it. The display is told between the waits, never inside one
// (a wait's receive limit starts once the display returns): a display that
// blocks (standard error on a lagging disk, a slow terminal) delays the
// next frame but never eats into a receive limit, and the controller's
// answers wait in the line's buffer meanwhile.

// What a slot line says.
enum class SlotState {
    reading,       // read: request sent
    ok,            // send: acknowledged
    failed,        // send: not acknowledged
    damaged,       // read: damaged reply; SEEPROM: six offers without an echo
    taken,         // read: slot taken
    writing,       // SEEPROM: accepted, being written
    checking,      // SEEPROM: written, being checked
    done,          // SEEPROM: written and checked
};

class TransferDisplay {
public:
    virtual ~TransferDisplay() = default;
    // A slot begins: the index 0-49 when sending or storing, the number 1-50
    // when reading.
    virtual void slot(int number) = 0;
    virtual void slotState(SlotState a) = 0;
    // Read: the slot's reply was sound but its program implausible, so the
    // slot is taken as an empty one (told before its `taken`).
    virtual void slotEmptied() {}
};

enum class TransferEnd {
    done,               // every slot done; when sending, every frame acknowledged
    notAcknowledged,    // send: all 50 sent, at least one not acknowledged
    stopped,            // a key stopped it; the key is still waiting
    timeout,            // a synchronisation got no answer
    lineLost,           // the device went away: nothing more can be said on the line
    damagedReplies,     // read: the sixth damaged reply
    outOfStep,          // read: bytes that answer no request; no reply can be trusted to its slot
    seepromFailed,      // SEEPROM: no echo after six offers, no write report, or a failed check
};

// The opening synchronisation of every program exchange, on the line it
// takes (rsAcquire): 0, COM_USER_BREAK or COM_TIMEOUT, which is also the
// answer when there is no line to use (rsUnusable).
int openingSync();

// Sends the 50 records of table (50 x 18 bytes) as program frames, each
// after its own synchronisation; a frame not acknowledged does not stop it.
TransferEnd sendPrograms(const unsigned char *table, unsigned char *buffer, TransferDisplay &display);

// Reads the 50 slots into table. table changes only when all 50 are read:
// an exchange that ends early leaves it as it was. Every byte that comes is
// counted against the requests, and none is discarded on a clean line: a
// byte waiting before a request, more after a damaged reply than a reply
// for each request, or any in the watch after the last reply ends it as
// outOfStep.
TransferEnd readPrograms(unsigned char *table, unsigned char *buffer, TransferDisplay &display);

// Makes the controller store its 50 slots in its EEPROM, slot by slot; a
// key waiting stops it (stopped), in an offer or in the wait for a report.
TransferEnd writeSeeprom(unsigned char *buffer, TransferDisplay &display);

#endif
