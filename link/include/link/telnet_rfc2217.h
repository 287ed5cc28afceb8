#ifndef LINK_TELNET_RFC2217_H
#define LINK_TELNET_RFC2217_H

// The client side of a telnet session with the serial line control of
// RFC 2217 (COM-PORT-OPTION): the bytes to send, and what received bytes
// carry. No input or output of its own; the network line does that.

#include <cstddef>
#include <vector>

// The requests sent to the device server on every connect, in their order.
enum class PortRequest {
    baudRate, dataSize, parity, stopSize, flowControl, dtrOn, rtsOff, lineStateMask, modemStateMask, purge
};
inline constexpr int portRequestCount = 10;

// The serial line as RFC 2217 gives it: parity 1 none, 2 odd, 3 even; stop
// size 1 or 2 bits.
struct ComPortSettings {
    unsigned long baud;
    int dataSize;
    int parity;
    int stopSize;
};

class TelnetClient {
public:
    using Bytes = std::vector<unsigned char>;
    enum class Agreement { pending, yes, no };

    // Asks for BINARY both ways and offers COM-PORT-OPTION.
    void start(Bytes &out);
    // The line's settings, DTR on, RTS off, no flow control, no line or
    // modem state notifications, and a purge of what the server received.
    void requestSettings(const ComPortSettings &s, Bytes &out);
    // Purges what the server received from the line. With discard, every
    // data byte before the server's acknowledgement is dropped: bytes
    // already on their way in the stream outlive the purge.
    void requestPurge(Bytes &out, bool discard);
    void requestBreak(bool on, Bytes &out);
    // Stops dropping data for purges never acknowledged.
    void endDiscard() { discarding_ = 0; }

    // Data with 0xFF doubled.
    static void escape(const unsigned char *data, std::size_t n, Bytes &out);
    // Received bytes: their data to data, the answers the negotiation
    // needs to out. A command may be split across calls.
    void receive(const unsigned char *in, std::size_t n, Bytes &data, Bytes &out);

    // We send binary (the server said DO BINARY); it sends binary (WILL
    // BINARY); it takes COM-PORT-OPTION (DO).
    Agreement binarySend() const { return agreement(us_[binary]); }
    Agreement binaryReceive() const { return agreement(them_[binary]); }
    Agreement comPort() const { return agreement(us_[comPortOption]); }
    // BINARY agreed in a direction and withdrawn later.
    bool binaryWithdrawn() const { return binaryWithdrawn_; }

    bool confirmed(PortRequest r) const { return confirmed_[int(r)]; }
    // The values the server acknowledged (0 for none yet).
    const ComPortSettings &acknowledged() const { return acknowledged_; }
    // Acknowledgements of COM-PORT-OPTION requests received so far.
    int acknowledgements() const { return acknowledgements_; }
    bool discarding() const { return discarding_ > 0; }

private:
    enum State : unsigned char { no, wantYes, yes };
    enum Option { binary, suppressGoAhead, comPortOption, options };
    static Agreement agreement(State s) { return s == yes ? Agreement::yes : s == no ? Agreement::no : Agreement::pending; }
    void option(unsigned char verb, unsigned char code, Bytes &out);
    void subnegotiation();

    State us_[options] = {};
    State them_[options] = {};
    bool binaryWithdrawn_ = false;
    bool confirmed_[portRequestCount] = {};
    ComPortSettings acknowledged_{};
    int acknowledgements_ = 0;
    int discarding_ = 0;

    // The receiver between calls: plain data, after IAC, after a verb,
    // inside a subnegotiation (and after an IAC there).
    enum class In { data, command, verb, sub, subCommand } in_ = In::data;
    unsigned char verb_ = 0;
    unsigned char sub_[64];
    std::size_t subLength_ = 0;
    bool subOverflow_ = false;
};

#endif
