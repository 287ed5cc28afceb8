#include "link/program_transfer.h"

#include <algorithm>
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
// How long the line is watched after the last reply: a reply's bytes and
// two more, and no less than USB adapters take to hand on what they hold.
constexpr long long lastWatchBytes = slotReplyLength + 2;
constexpr long long lastWatchMinNs = 20'000'000;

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

// After a damaged or missing reply the rest of it, or a late one, may still
// be on its way: the line must first be silent for as long as a whole reply
// is waited for. What comes meanwhile is discarded and counted; more than a
// reply for each request asked means replies that answer no request.
TransferEnd awaitSilence(int &discarded, int limit)
{
    for (int silent = 0; silent < slotReplyLength;) {
        const int r = rsin();
        if (r == COM_USER_BREAK)
            return TransferEnd::stopped;
        if (r != COM_TIMEOUT) {
            silent = 0;
            if (++discarded > limit)
                return TransferEnd::outOfStep;
        } else if (lineLost()) {
            return TransferEnd::lineLost;
        } else {
            ++silent;
        }
    }
    return TransferEnd::done;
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
        // A key while the answer is awaited stops the send here, the slot
        // line still on this frame, as a key during a synchronisation does.
        const int answer = rsin();
        if (answer == COM_USER_BREAK)
            return TransferEnd::stopped;
        const bool acknowledged = answer == programAck;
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
    // Since the last reply taken: the requests for this slot, and the bytes
    // that came after its damaged replies.
    int asked = 0;
    int discarded = 0;
    for (int n = 1; n <= programCount;) {
        display.slot(n);
        display.slotState(SlotState::reading);
        // A reply carries no slot number: a byte that nothing asked for
        // means the replies no longer answer the requests they follow.
        if (rsstat())
            return TransferEnd::outOfStep;
        rsout(slotRequest(n));
        ++asked;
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
            if (const TransferEnd e = awaitSilence(discarded, asked * slotReplyLength); e != TransferEnd::done)
                return e;
            continue;   // the same slot again
        }
        asked = 0;
        discarded = 0;
        if (got == SlotResult::emptied)
            display.slotEmptied();
        std::memcpy(received[n - 1], buffer, recordLength);
        display.slotState(SlotState::taken);
        ++n;
    }
    // A reply repeated or late after the last one; an adapter may hand on
    // what it holds only after a while.
    const long long watchNs = std::max(lastWatchBytes * rsByteNs(), lastWatchMinNs);
    const int late = rsinWithin(int((watchNs + 999999) / 1000000));
    if (late == COM_USER_BREAK)
        return TransferEnd::stopped;
    if (late != COM_TIMEOUT)
        return TransferEnd::outOfStep;
    if (lineLost())
        return TransferEnd::lineLost;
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
