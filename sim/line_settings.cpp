/*
 * Turns speed and format text into a LineSettings, writes that into a termios, and reads the far
 * end's settings back out of one. One speed table serves both directions: speedConstant for
 * applying, baudOf for reading back. Byte times follow from the framing and the speed through
 * timeOf, and sameLine tells whether the two ends agree.
 */
#include "line_settings.h"

#include <array>
#include <cctype>
#include <utility>

namespace sim {

namespace {

const std::array<int, 5> offeredSpeeds = {600, 1200, 2400, 4800, 9600};

const std::array<std::pair<speed_t, int>, 31> kernelSpeeds = {{
    {B0, 0},           {B50, 50},         {B75, 75},         {B110, 110},
    {B134, 134},       {B150, 150},       {B200, 200},       {B300, 300},
    {B600, 600},       {B1200, 1200},     {B1800, 1800},     {B2400, 2400},
    {B4800, 4800},     {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
    {B57600, 57600},   {B115200, 115200}, {B230400, 230400}, {B460800, 460800},
    {B500000, 500000}, {B576000, 576000}, {B921600, 921600}, {B1000000, 1000000},
    {B1152000, 1152000}, {B1500000, 1500000}, {B2000000, 2000000},
    {B2500000, 2500000}, {B3000000, 3000000}, {B3500000, 3500000},
    {B4000000, 4000000},
}};

speed_t speedConstant(int baud)
{
    for (const auto &[constant, value] : kernelSpeeds)
        if (value == baud)
            return constant;
    // Only a speed outside the table gets here; the five that parseBaud accepts are all in it.
    return B9600;
}

// 12 bits at 4800 baud give 12,000,000,000 / 4800 = 2,500,000 ns, or 2.5 ms. The product passes 32
// bits, hence the 64-bit factor. A speed of 0 or less counts as 1 so that the division is defined.
std::chrono::nanoseconds timeOf(int bits, int baud)
{
    if (baud <= 0)
        baud = 1;
    return std::chrono::nanoseconds(std::int64_t(bits) * 1'000'000'000 / baud);
}

}   // namespace

int LineSettings::bitsPerByte() const
{
    return 1 + 8 + (parity == Parity::none ? 0 : 1) + stopBits;
}

std::chrono::nanoseconds LineSettings::byteTime() const
{
    return timeOf(bitsPerByte(), baud);
}

std::string LineSettings::describe() const
{
    const char p = parity == Parity::none ? 'N' : parity == Parity::even ? 'E' : 'O';
    return std::to_string(baud) + " baud 8" + p + std::to_string(stopBits);
}

std::optional<int> parseBaud(std::string_view text)
{
    for (int speed : offeredSpeeds)
        if (text == std::to_string(speed))
            return speed;
    return std::nullopt;
}

// On false nothing in `into` has changed: the stop bit digit is checked before the parity is
// stored.
bool parseFormat(std::string_view text, LineSettings &into)
{
    if (text.size() != 3 || text[0] != '8' || (text[2] != '1' && text[2] != '2'))
        return false;
    switch (std::toupper(static_cast<unsigned char>(text[1]))) {
    case 'N': into.parity = Parity::none; break;
    case 'E': into.parity = Parity::even; break;
    case 'O': into.parity = Parity::odd; break;
    default: return false;
    }
    into.stopBits = text[2] - '0';
    return true;
}

void applyTo(termios &t, const LineSettings &settings)
{
    cfmakeraw(&t);
    // Cleared first because the lines below only add bits: a flag left over in t would survive
    // them.
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    if (settings.parity != Parity::none)
        t.c_cflag |= PARENB;
    if (settings.parity == Parity::odd)
        t.c_cflag |= PARODD;
    if (settings.stopBits == 2)
        t.c_cflag |= CSTOPB;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, speedConstant(settings.baud));
    cfsetospeed(&t, speedConstant(settings.baud));
}

int baudOf(speed_t speed)
{
    for (const auto &[constant, value] : kernelSpeeds)
        if (constant == speed)
            return value;
    return 0;
}

PeerSettings peerFrom(const termios &t)
{
    return {baudOf(cfgetospeed(&t)), (t.c_cflag & CSTOPB) ? 2 : 1};
}

bool sameLine(const LineSettings &own, const PeerSettings &peer)
{
    return own.baud == peer.baud && own.stopBits == peer.stopBits;
}

// With our side at 8E2 and a peer at 9600 baud with 1 stop bit: 1 + 8 + 1 + 1 = 11 bits, about
// 1.15 ms. A peer speed of 0 falls back to our own.
std::chrono::nanoseconds peerByteTime(const LineSettings &own, const PeerSettings &peer)
{
    const int bits = 1 + 8 + (own.parity == Parity::none ? 0 : 1) + peer.stopBits;
    return timeOf(bits, peer.baud > 0 ? peer.baud : own.baud);
}

}   // namespace sim
