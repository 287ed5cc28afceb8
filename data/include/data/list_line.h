#ifndef DATA_LIST_LINE_H
#define DATA_LIST_LINE_H

// The program list's line for one 18-byte record, in code page 852: the
// switch-on part at column 0, the switch-off or timing part at 24, the repeat
// part at 44, the outputs at 58; 76 bytes (an empty slot: "NN. Üres").
// Written to dest cut to n - 1 bytes and the NUL. Any byte values are safe:
// a value outside a caption table shows a row of '?' instead.
void listLine(char *dest, int n, const unsigned char *record);

#endif
