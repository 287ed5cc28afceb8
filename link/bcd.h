#ifndef LINK_BCD_H
#define LINK_BCD_H

// Packed BCD, as the controller carries clock values, hours and minutes.

// 59 -> 0x59; meant for 0..99, anything else keeps its low 8 bits.
inline unsigned char bcd_bajt(int v)
{
    return static_cast<unsigned char>((v / 10) * 16 + v % 10);
}

// True when both nibbles are decimal digits.
inline bool bcd_ervenyes(unsigned char b)
{
    return (b >> 4) <= 9 && (b & 0x0F) <= 9;
}

// 0x59 -> 59.
inline int bcd_ertek(unsigned char b)
{
    return (b >> 4) * 10 + (b & 0x0F);
}

#endif
