#include "data/conversions.h"

// Every result is taken modulo 2^16, so a value outside the meant range gives
// what 16-bit arithmetic gives instead of overflowing.
short hex(int v)
{
    const int s = static_cast<short>(v);
    return static_cast<short>((s / 10) * 16 + s % 10);
}

short bcd(int v)
{
    return hex(v);
}

short decc(int v)
{
    const int s = static_cast<short>(v);
    return static_cast<short>((s / 16) * 10 + s % 16);
}

short dec(int v)
{
    return decc(v);
}

unsigned char dec(unsigned char v)
{
    const unsigned char units = v % 10;
    return units != 0 ? units : static_cast<unsigned char>(v / 10);
}
