#include "link/program_transfer.h"

#include <cstring>

#include "data/record.h"
#include "link/program_frame.h"
#include "link/seeprom_frame.h"
#include "link/serial_port.h"
#include "link/slot_reply.h"
#include "link/sync_bytes.h"
#include "platform/delay.h"
#include "platform/keyboard.h"

namespace {

constexpr int maxDamagedReplies = 6;      // damaged replies that end a read
constexpr int seepromOffers = 6;          // offers of one SEEPROM frame
constexpr int seepromReportWaits = 400;   // 10 ms waits for the write report

void sendFrame(const unsigned char *frame)
{
    for (int i = 0; i < recordLength; ++i)
        rsout(frame[i]);
}

// The driver closes a device that went away; waiting on it would only
// run out every time-out of the exchange, and nothing opens it again before
// the next operation.
bool lineLost()
{
    return rsFd < 0;
}

TransferEnd syncEnd(int s)
{
    if (s == COM_USER_BREAK)
        return TransferEnd::stopped;
    return lineLost() ? TransferEnd::lineLost : TransferEnd::timeout;
}

} // namespace

int openingSync()
{
    // A line that cannot be used gets no synchronisation: rsUnusable() tells
    // it. A key may have stopped a network line's connecting.
    if (!rsAcquire())
        return !rsUnusable() && dos::kbhit() ? COM_USER_BREAK : COM_TIMEOUT;
    return sync(connectSync, connectAnswer);
}

TransferEnd sendPrograms(const unsigned char *table, unsigned char *buffer, TransferDisplay &display)
{
    bool allAcknowledged = true;
    for (int i = 0; i < programCount; ++i) {
        display.slot(i);
        programFrame(buffer, table + i * recordLength, i);
        const int s = sync(frameSync, frameAnswer);
        if (s != 0)
            return syncEnd(s);
        sendFrame(buffer);
        const bool acknowledged = rsin() == programAck;
        // Gone while the frame was on its way: the next synchronisation would
        // only try to open it again and hide why it went.
        if (!acknowledged && lineLost())
            return TransferEnd::lineLost;
        display.slotState(acknowledged ? SlotState::ok : SlotState::failed);
        allAcknowledged = allAcknowledged && acknowledged;
        dos::delay(10);
    }
    return allAcknowledged ? TransferEnd::done : TransferEnd::notAcknowledged;
}

TransferEnd readPrograms(unsigned char *table, unsigned char *buffer, TransferDisplay &display)
{
    unsigned char received[programCount][recordLength];
    int damagedCount = 0;
    for (int n = 1; n <= programCount;) {
        display.slot(n);
        display.slotState(SlotState::reading);
        rsout(slotRequest(n));
        int results[slotReplyLength];
        for (int &e : results) {
            e = rsin();
            if (e == COM_USER_BREAK)
                return TransferEnd::stopped;
            if (e == COM_TIMEOUT && lineLost())
                return TransferEnd::lineLost;
        }
        const SlotResult got = recordFromReply(buffer, n, results);
        if (got == SlotResult::damaged) {
            display.slotState(SlotState::damaged);
            if (++damagedCount == maxDamagedReplies)
                return TransferEnd::damagedReplies;
            continue;   // the same slot again
        }
        if (got == SlotResult::emptied)
            display.slotEmptied();
        std::memcpy(received[n - 1], buffer, recordLength);
        display.slotState(SlotState::taken);
        ++n;
    }
    std::memcpy(table, received, sizeof received);
    return TransferEnd::done;
}

TransferEnd writeSeeprom(unsigned char *buffer, TransferDisplay &display)
{
    for (int i = 0; i < programCount; ++i) {
        dos::delay(50);
        display.slot(i);
        seepromFrame(buffer, i);
        // A key stops it wherever it is found: taken for a missing echo or
        // report, it would end in the error box, and close that unseen. An
        // unanswered synchronisation shows as a missing echo.
        for (int offer = 1;; ++offer) {
            if (sync(frameSync, frameAnswer) == COM_USER_BREAK)
                return TransferEnd::stopped;
            sendFrame(buffer);
            dos::delay(20);
            const int echo = rsin();
            if (echo == i)
                break;
            if (echo == COM_USER_BREAK)
                return TransferEnd::stopped;
            if (lineLost())
                return TransferEnd::lineLost;
            if (offer == seepromOffers) {
                display.slotState(SlotState::damaged);
                return TransferEnd::seepromFailed;
            }
        }
        display.slotState(SlotState::writing);
        bool verified = false;
        for (int v = 0; v < seepromReportWaits && !lineLost(); ++v) {
            dos::delay(10);
            const int report = rsin();
            if (report == COM_USER_BREAK)
                return TransferEnd::stopped;
            if (report == seepromWritten) {
                display.slotState(SlotState::checking);
                dos::delay(20);
                const int check = rsin();
                if (check == COM_USER_BREAK)
                    return TransferEnd::stopped;
                verified = check == seepromVerified;
                break;
            }
        }
        if (!verified)
            return lineLost() ? TransferEnd::lineLost : TransferEnd::seepromFailed;
        display.slotState(SlotState::done);
    }
    return TransferEnd::done;
}
