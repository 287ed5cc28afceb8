#ifndef DATA_CONVERSIONS_H
#define DATA_CONVERSIONS_H

// Plain numbers <-> packed BCD (two decimal digits in the two nibbles), as the
// program file and the controller carry hours and minutes. The arguments are
// 16-bit values, as on the controller's side; division truncates.

// 59 -> 0x59. Meant for 0..99.
short hex(int v);
// The same as hex.
short bcd(int v);
// 0x59 -> 59.
short decc(int v);
// The same as decc.
short dec(int v);
// The last spoken digit of v: v mod 10, or v / 10 when that is 0
// (7 -> 7, 17 -> 7, 20 -> 2, 0 -> 0); it chooses a word ending.
unsigned char dec(unsigned char v);

#endif
