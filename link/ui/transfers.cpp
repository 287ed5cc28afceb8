#define Uses_MsgBox
#include <tvision/tv.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/master_table.h"
#include "link/clock_box.h"
#include "link/clock_transfer.h"
#include "link/line_error.h"
#include "link/line_holder.h"
#include "link/pc_time.h"
#include "link/program_transfer.h"
#include "link/serial_port.h"
#include "link/ui/info_view.h"
#include "link/ui/mikro_dialog.h"
#include "codepage/cp852_literal.h"
#include "platform/keyboard.h"

// The controller dialog's operations, and what they show: message boxes
// for the clock, the progress window for the programs. The exchanges
// themselves are the core's (clock_transfer, program_transfer).

namespace {

// Takes one key, both halves of an extended one.
void discardKey()
{
    if (dos::getch() == 0)
        dos::getch();
}

void errorBox(const char *text)
{
    messageBox(text, mfError | mfOKButton);
}

// Another program with the line open may have taken the answers: the line
// that names it, or false.
bool otherOpener(char *line, std::size_t n)
{
    return lineOpenerText(findOpener(rsDevice), line, n);
}

// A time-out's box, with the other program on the line named below.
void timeoutBox(const char *text)
{
    char line[128];
    if (!otherOpener(line, sizeof line)) {
        errorBox(text);
        return;
    }
    fittedErrorBox((std::string(text) + "\n\x03" + line).c_str());
}

const char *const downloadError = "\x03 Hiba a letöltés közben !!!"_cp;

// ---- clock --------------------------------------------------------------

// The boxes of a synchronisation that did not come about; false when it did.
bool clockSyncFailed(ClockResult e)
{
    switch (e) {
    case ClockResult::stopped:
        errorBox("\x03 Kezelői leállítás !!!"_cp);
        return true;
    case ClockResult::timeout:
        // Nothing was sent on a line that could not be used: why, in place of the time-out.
        if (rsUnusable()) {
            rsTakeFailure();
            tellLineError();
            return true;
        }
        timeoutBox("\x03 Timeout!\n\x03 Ellenőrizze a helyes öszzeköttetést!"_cp);
        return true;
    default:
        return false;
    }
}

const char *const transferError = "\x03Hiba történt az adatátvitel során "_cp;

// ---- progress window ----------------------------------------------------

enum class Operation { send, read, seeprom };

// The progress window of the dialog's transfer, in the dialog's colours 1, 2
// and 3.
class ProgressWindow : public TransferDisplay {
public:
    explicit ProgressWindow(mikroDialog &d) : dialog(d), w(openInfoView()) { dialog.infoView = w; }
    ~ProgressWindow() override
    {
        dialog.infoView = nullptr;
        closeInfoView(w);
    }
    ProgressWindow(const ProgressWindow &) = delete;
    ProgressWindow &operator=(const ProgressWindow &) = delete;

    void kiir(int x, int y, int colour, const char *text)
    {
        w->kiir(x, y, dialog.getColor(ushort(colour)), text);
    }
    void cls() { w->cls(); }

    // The window says why the exchange could not go on and stays until a key.
    void connectionFailed(bool byOperator)
    {
        if (byOperator) {
            discardKey();
            kiir(26, 2, 2, "Felhasználói megállítás"_cp);
        } else if (rsUnusable()) {
            rsTakeFailure();
            lineError();
        } else {
            kiir(27, 2, 2, "Timeout !!!");
            kiir(6, 3, 2, "Ellenőrizze a helyes öszzeköttetést!"_cp);
            // The program that may have taken the answers, in the row above.
            if (char line[128]; otherOpener(line, sizeof line))
                centred(1, line);
        }
        discardKey();
    }

    // Text centred on row y in the 48 columns inside the frame; `alone`
    // blanks the row first, for a row that held other text.
    void centred(int y, const char *text, bool alone = false)
    {
        const int len = int(std::strlen(text));
        if (alone)
            kiir(1, y, 2, std::string(std::size_t(inside), ' ').c_str());
        kiir(1 + (len < inside ? (inside - len) / 2 : 0), y, 2, text);
    }

    void slot(int number) override
    {
        kiir(10, 3, 2, "     program");
        char s[16];
        std::snprintf(s, sizeof s, "% 2d.", number);
        kiir(10, 3, 1, s);
    }

    void slotState(SlotState a) override
    {
        switch (a) {
        case SlotState::reading: kiir(24, 3, 2, "olvasás "_cp); break;
        case SlotState::ok: kiir(24, 3, 2, "OK     "); break;
        case SlotState::failed: kiir(24, 3, 2, "Hiba !!"); break;
        case SlotState::damaged: kiir(24, 3, 2, "Hibás !!"_cp); break;
        case SlotState::taken: kiir(24, 3, 2, "Rendben "); break;
        case SlotState::writing: kiir(24, 3, 3, "Beírás...."_cp); break;
        case SlotState::checking: kiir(24, 3, 2, "Ellenőrzés"_cp); break;
        case SlotState::done: kiir(24, 3, 2, "Rendben..."); break;
        }
    }

private:
    static constexpr int inside = 48;   // the columns inside the frame

    // A line that could not be used: the port and its device, then why,
    // each line centred.
    void lineError()
    {
        cls();
        std::string port = "COM" + std::to_string((RS_port >= 0 && RS_port < 4 ? RS_port : 1) + 1) + ": ";
        std::string device = rsError().device;
        const std::size_t room = inside - 2 - port.size();
        if (device.size() > room)
            device = "..." + device.substr(device.size() - (room - 3));
        const LineErrorReason r = lineErrorReason(rsError());
        const std::string rows[3] = {port + device, r.line[0], r.lines > 1 ? r.line[1] : ""};
        for (int y = 0; y < 3; ++y)
            centred(y + 1, rows[y].c_str());
    }

    mikroDialog &dialog;
    TInfoView *w;
};

// Opens the connection in the window: true with the operation's title on it,
// false once the operator has seen why it failed.
bool openConnection(ProgressWindow &a, Operation m)
{
    if (m != Operation::seeprom)
        a.kiir(6, 2, 1, "Kapcsolat felvétel..."_cp);
    const int s = openingSync();
    if (s != 0) {
        a.connectionFailed(s == COM_USER_BREAK);
        return false;
    }
    a.kiir(27, 2, 2, "Rendben");
    a.cls();
    switch (m) {
    case Operation::send: a.kiir(18, 1, 2, "Program átküldés."_cp); break;
    case Operation::read: a.kiir(18, 1, 2, "Program olvasás."_cp); break;
    case Operation::seeprom: a.kiir(12, 1, 2, "Program beírás SEEPROM-ba."_cp); break;
    }
    return true;
}

// How a read-back or a SEEPROM write ended, for the operation's result: a
// stop and a lost line are told in the progress window, the rest in a box.
int readEnding(TransferEnd end, ProgressWindow &a)
{
    switch (end) {
    case TransferEnd::done:
        return 0;
    case TransferEnd::stopped:
        a.connectionFailed(true);
        return -1;
    case TransferEnd::lineLost:
        a.connectionFailed(false);
        return -1;
    default:
        errorBox(downloadError);
        return -1;
    }
}

} // namespace

int mikroDialog::read_date()
{
    const ClockResult e = readControllerClock(puffer);
    if (clockSyncFailed(e))
        return -1;
    if (e != ClockResult::ok) {
        errorBox(transferError);
        return -1;
    }
    messageBox(centredLines(clockBoxText(puffer)).c_str(), mfConfirmation | mfOKButton);
    return 0;
}

int mikroDialog::write_date()
{
    const ClockResult e = writeControllerClock(puffer, pcTime());
    if (clockSyncFailed(e))
        return -1;
    if (e == ClockResult::ok)
        messageBox("\x03" "Beállítási adatok feltöltve"_cp, mfConfirmation | mfOKButton);
    else
        errorBox(transferError);
    return 0;
}

int mikroDialog::write_prog()
{
    if (messageBox("\x03" "A mikrógép beállítási adatai\n"
                   "\x03" "az adatátküldés miatt elvesznek.\n"
                   "\x03" "Folytassam ?"_cp,
                   mfConfirmation | mfOKButton | mfCancelButton) == cmCancel)
        return -1;

    ProgressWindow a(*this);
    if (!openConnection(a, Operation::send))
        return -1;
    const TransferEnd end = sendPrograms(TDp, puffer, a);
    switch (end) {
    case TransferEnd::done:
        init_read = 1;
        return 0;
    case TransferEnd::notAcknowledged:
        errorBox(downloadError);
        init_read = 1;
        return 0;
    default:
        break;
    }
    // Cut short: the frames that went out replaced their slots, the rest
    // are the controller's old ones. The slot line stays: it shows where.
    a.centred(1, "A vezérlőben régi és új programok vegyesen."_cp, true);
    switch (end) {
    case TransferEnd::lineLost:
        a.connectionFailed(false);
        break;
    case TransferEnd::stopped:
        // The operator's stop, told as the read-back's: the key is theirs.
        a.connectionFailed(true);
        break;
    case TransferEnd::timeout:
        timeoutBox(downloadError);
        break;
    default:
        errorBox(downloadError);
        break;
    }
    return -1;
}

int mikroDialog::read_prog()
{
    if (dos::kbhit())
        discardKey();

    ProgressWindow a(*this);
    if (!openConnection(a, Operation::read))
        return -1;
    return readEnding(readPrograms(TDp, puffer, a), a);
}

int mikroDialog::write_seeprom()
{
    if (messageBox("A SEEPROM-ban lévő adatok törlődnek\n"
                   "\x03" "Folytassam ?"_cp,
                   mfInformation | mfOKButton | mfCancelButton) == cmCancel)
        return -1;
    if (dos::kbhit())
        discardKey();

    ProgressWindow a(*this);
    if (!openConnection(a, Operation::seeprom))
        return -1;
    return readEnding(writeSeeprom(puffer, a), a);
}
