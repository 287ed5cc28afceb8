/*
 * Handles the client end of a Telnet link that carries a remote serial port: it strips and answers
 * protocol bytes in incoming data and builds the commands that control the port. Whatever has to
 * be sent, including the replies receive produces, is appended to a buffer that the caller must
 * transmit. Incoming bytes pass through receive, which hands negotiation verbs to option and
 * finished messages to subnegotiation. requestPurge and subnegotiation share discarding_, which
 * makes receive drop port data until a purge is acknowledged.
 */
#include "link/telnet_rfc2217.h"

namespace {

constexpr unsigned char IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240;
constexpr unsigned char optBinary = 0, optSuppressGoAhead = 3, optComPort = 44;

// COM-PORT-OPTION commands of the client; the server answers each with the
// same code plus 100.
constexpr unsigned char setBaudRate = 1, setDataSize = 2, setParity = 3, setStopSize = 4, setControl = 5,
                        notifyLineState = 6, notifyModemState = 7, setLineStateMask = 10,
                        setModemStateMask = 11, purgeData = 12;
constexpr unsigned char serverOffset = 100;
constexpr unsigned char controlNoFlow = 1, controlBreakOn = 5, controlBreakOff = 6, controlDtrOn = 8,
                        controlRtsOff = 12;
constexpr unsigned char purgeReceived = 1;

void append(TelnetClient::Bytes &out, std::initializer_list<unsigned char> bytes)
{
    out.insert(out.end(), bytes);
}

// IAC SB COM-PORT-OPTION command value... IAC SE, the values escaped.
void portCommand(TelnetClient::Bytes &out, unsigned char command, std::initializer_list<unsigned char> value)
{
    append(out, {IAC, SB, optComPort, command});
    // An undoubled 255 in a value would be read as the start of a Telnet command. A speed of 9600
    // holds none and becomes 255 250 44 1 0 0 37 128 255 240.
    for (unsigned char b : value) {
        out.push_back(b);
        if (b == IAC)
            out.push_back(IAC);
    }
    append(out, {IAC, SE});
}

} // namespace

void TelnetClient::start(Bytes &out)
{
    append(out, {IAC, WILL, optBinary, IAC, DO, optBinary, IAC, WILL, optComPort});
    // An option already agreed stays yes; otherwise wantYes lets option() recognise the server's
    // agreement as the answer to this request and not reply to it again.
    us_[binary] = us_[binary] == yes ? yes : wantYes;
    them_[binary] = them_[binary] == yes ? yes : wantYes;
    us_[comPortOption] = us_[comPortOption] == yes ? yes : wantYes;
}

void TelnetClient::requestSettings(const ComPortSettings &s, Bytes &out)
{
    // The speed travels as four bytes, highest first, each cast keeping the low eight bits: 115200
    // is 0x0001C200 and goes out as 0, 1, 194, 0.
    const unsigned long b = s.baud;
    portCommand(out, setBaudRate,
                {static_cast<unsigned char>(b >> 24), static_cast<unsigned char>(b >> 16),
                 static_cast<unsigned char>(b >> 8), static_cast<unsigned char>(b)});
    portCommand(out, setDataSize, {static_cast<unsigned char>(s.dataSize)});
    portCommand(out, setParity, {static_cast<unsigned char>(s.parity)});
    portCommand(out, setStopSize, {static_cast<unsigned char>(s.stopSize)});
    portCommand(out, setControl, {controlNoFlow});
    portCommand(out, setControl, {controlDtrOn});
    portCommand(out, setControl, {controlRtsOff});
    portCommand(out, setLineStateMask, {0});
    portCommand(out, setModemStateMask, {0});
    // With discard set, bytes that arrive before the purge is acknowledged, possibly read under
    // the old settings, do not reach the caller.
    requestPurge(out, true);
}

void TelnetClient::requestPurge(Bytes &out, bool discard)
{
    portCommand(out, purgeData, {purgeReceived});
    // A count, not a flag: two discarding purges in a row need two acknowledgements before receive
    // passes data again.
    if (discard)
        ++discarding_;
}

// The server's echo of these control values matches no branch in subnegotiation, so a break is
// neither confirmed nor counted in acknowledgements_.
void TelnetClient::requestBreak(bool on, Bytes &out)
{
    portCommand(out, setControl, {on ? controlBreakOn : controlBreakOff});
}

void TelnetClient::escape(const unsigned char *data, std::size_t n, Bytes &out)
{
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(data[i]);
        if (data[i] == IAC)
            out.push_back(IAC);
    }
}

// The negotiation as RFC 1143 keeps it, for the options we take: BINARY
// both ways, COM-PORT-OPTION on our side, SUPPRESS-GO-AHEAD on the
// server's. Everything else is refused (an echo would send our bytes back).
void TelnetClient::option(unsigned char v, unsigned char code, Bytes &out)
{
    // DO and DONT concern our side, WILL and WONT the server's, so this selects both the state
    // table and the verb of the answer.
    const bool local = v == DO || v == DONT;
    int o = -1;
    if (code == optBinary)
        o = binary;
    else if (code == optComPort && local)
        o = comPortOption;
    else if (code == optSuppressGoAhead && !local)
        o = suppressGoAhead;
    const bool asks = v == DO || v == WILL;
    if (o < 0) {
        if (asks)
            append(out, {IAC, static_cast<unsigned char>(local ? WONT : DONT), code});
        return;
    }
    State &s = local ? us_[o] : them_[o];
    if (asks) {
        // Only a change from no is answered. In wantYes this is the reply to start(), in yes a
        // repeat; answering those could keep both ends acknowledging each other forever.
        if (s == no)
            append(out, {IAC, static_cast<unsigned char>(local ? WILL : DO), code});
        s = yes;
        return;
    }
    // From wantYes a refusal is the server declining start(): the state falls to no without an
    // answer and binaryWithdrawn_ is left alone. The flag marks binary lost after it was agreed,
    // in either direction.
    if (s == yes) {
        append(out, {IAC, static_cast<unsigned char>(local ? WONT : DONT), code});
        if (o == binary)
            binaryWithdrawn_ = true;
    }
    s = no;
}

void TelnetClient::subnegotiation()
{
    // The option byte and the command must both be there. A message too long for sub_ is dropped
    // whole, not acted on in truncated form.
    if (subOverflow_ || subLength_ < 2 || sub_[0] != optComPort)
        return;
    const unsigned char command = sub_[1];
    if (command < serverOffset)
        return;
    const unsigned char *value = sub_ + 2;
    const std::size_t n = subLength_ - 2;
    auto confirm = [this](PortRequest r) {
        confirmed_[int(r)] = true;
        ++acknowledgements_;
    };
    // A one-byte value acknowledged for r.
    auto take = [&](PortRequest r, int &into) {
        if (n != 1)
            return;
        into = value[0];
        confirm(r);
    };
    switch (command - serverOffset) {
    case setBaudRate:
        if (n == 4) {
            acknowledged_.baud = (unsigned long)value[0] << 24 | (unsigned long)value[1] << 16 |
                                 (unsigned long)value[2] << 8 | value[3];
            confirm(PortRequest::baudRate);
        }
        break;
    case setDataSize:
        take(PortRequest::dataSize, acknowledged_.dataSize);
        break;
    case setParity:
        take(PortRequest::parity, acknowledged_.parity);
        break;
    case setStopSize:
        take(PortRequest::stopSize, acknowledged_.stopSize);
        break;
    case setControl:
        // The control requests share one command code, so the echoed value tells which of them was
        // answered.
        if (n == 1 && value[0] == controlNoFlow)
            confirm(PortRequest::flowControl);
        else if (n == 1 && value[0] == controlDtrOn)
            confirm(PortRequest::dtrOn);
        else if (n == 1 && value[0] == controlRtsOff)
            confirm(PortRequest::rtsOff);
        break;
    case setLineStateMask:
        confirm(PortRequest::lineStateMask);
        break;
    case setModemStateMask:
        confirm(PortRequest::modemStateMask);
        break;
    case purgeData:
        confirm(PortRequest::purge);
        // The check keeps the count from going below zero when the purge was requested without
        // discard.
        if (discarding_ > 0)
            --discarding_;
        break;
    case notifyLineState:
    case notifyModemState:
    default:
        break;   // notifications asked off; a server that sends them anyway is not heard
    }
}

void TelnetClient::receive(const unsigned char *in, std::size_t n, Bytes &data, Bytes &out)
{
    // in_, verb_ and sub_ persist between calls, so a sequence may be split across two reads at
    // any byte. discarding_ is tested for each byte, so data behind the purge acknowledgement in
    // the same buffer is already delivered.
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = in[i];
        switch (in_) {
        case In::data:
            if (c == IAC)
                in_ = In::command;
            else if (!discarding_)
                data.push_back(c);
            break;
        case In::command:
            in_ = In::data;
            if (c == IAC) {
                if (!discarding_)
                    data.push_back(c);
            } else if (c == WILL || c == WONT || c == DO || c == DONT) {
                verb_ = c;
                in_ = In::verb;
            } else if (c == SB) {
                subLength_ = 0;
                subOverflow_ = false;
                in_ = In::sub;
            }
            // Any other command (NOP, GA, a data mark) carries nothing for us.
            break;
        case In::verb:
            in_ = In::data;
            option(verb_, c, out);
            break;
        case In::sub:
            if (c == IAC) {
                in_ = In::subCommand;
                break;
            }
            if (subLength_ < sizeof sub_)
                sub_[subLength_++] = c;
            else
                subOverflow_ = true;
            break;
        case In::subCommand:
            if (c == IAC) {
                in_ = In::sub;
                if (subLength_ < sizeof sub_)
                    sub_[subLength_++] = c;
                else
                    subOverflow_ = true;
            } else {
                // IAC SE ends it; anything else after IAC ends it as well.
                in_ = In::data;
                subnegotiation();
            }
            break;
        }
    }
}
