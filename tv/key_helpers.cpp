/*
 * Translates between key codes and characters for menus, labels and lists. A key code holds the
 * scan code in its high byte and the character in its low byte, and one table function serves both
 * Alt directions. A tilde in a name marks the hot letter.
 */
#include <tvision/system.h>

#include <cctype>

namespace {

// Hot-key characters by scan code of the Alt keys.
char altCharOfScan(uchar scan)
{
    static const char row1[] = "QWERTYUIOP";   // 0x10..0x19
    static const char row2[] = "ASDFGHJKL";    // 0x1E..0x26
    static const char row3[] = "ZXCVBNM";      // 0x2C..0x32
    static const char digits[] = "1234567890-="; // 0x78..0x83
    if (scan >= 0x10 && scan <= 0x19) return row1[scan - 0x10];
    if (scan >= 0x1E && scan <= 0x26) return row2[scan - 0x1E];
    if (scan >= 0x2C && scan <= 0x32) return row3[scan - 0x2C];
    if (scan >= 0x78 && scan <= 0x83) return digits[scan - 0x78];
    return 0;
}

} // namespace

char getAltChar(ushort keyCode)
{
    // Alt keys carry no character, so a nonzero low byte rules one out.
    if ((keyCode & 0xFF) != 0)
        return 0;
    uchar scan = uchar(keyCode >> 8);
    if (scan == 0x02)
        return char(0xF0);   // Alt+Space
    return altCharOfScan(scan);
}

ushort getAltCode(char ch)
{
    // Zero must go first: the scan loop would match it at 0x1A, a gap where the table function
    // also returns 0.
    if (ch == 0)
        return 0;
    if (uchar(ch) == 0xF0)
        return 0x0200;
    char up = char(std::toupper(uchar(ch)));
    // For example 'x' becomes 'X', found at scan 0x2D, giving 0x2D00.
    for (int scan = 0x10; scan <= 0x83; ++scan)
        if (altCharOfScan(uchar(scan)) == up)
            return ushort(scan << 8);
    return 0;
}

char hotKey(const char *s)
{
    if (!s)
        return 0;
    for (; *s; ++s)
        if (*s == '~')
            return s[1] ? char(std::toupper(uchar(s[1]))) : 0;
    return 0;
}

int cstrlen(const char *s)
{
    int n = 0;
    if (s)
        for (; *s; ++s)
            if (*s != '~')
                ++n;
    return n;
}

ushort ctrlToArrow(ushort keyCode)
{
    static const ushort ctrlCodes[] = {kbCtrlS, kbCtrlD, kbCtrlE, kbCtrlX, kbCtrlA, kbCtrlF,
                                       kbCtrlG, kbCtrlV, kbCtrlR, kbCtrlC, kbCtrlH};
    static const ushort arrowCodes[] = {kbLeft, kbRight, kbUp, kbDown, kbHome, kbEnd,
                                        kbDel, kbIns, kbPgUp, kbPgDn, kbBack};
    // The two tables pair up by index, so Ctrl+S at 0 gives kbLeft.
    for (int i = 0; i < 11; ++i)
        if ((keyCode & 0x00FF) == ctrlCodes[i])
            return arrowCodes[i];
    return keyCode;
}
