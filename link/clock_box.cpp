/*
 * Turns the bytes of a clock reply into the box's text. BCD bytes printed in hexadecimal already
 * read as decimal numbers, so only month and weekday are looked up, for their names.
 */
#include "link/clock_box.h"

#include <cstdio>

#include "link/clock_reply.h"
#include "codepage/cp852_literal.h"

constinit const char *const mnap[7] = {
    "Vasárnap"_cp, "Hétfô"_cp, "Kedd"_cp, "Szerda"_cp, "Csütörtök"_cp, "Péntek"_cp, "Szombat"_cp,
};

constinit const char *const mhonap[12] = {
    "Január"_cp, "Február"_cp, "Március"_cp, "Ćprilis"_cp, "Május"_cp, "Június"_cp,
    "Július"_cp, "Augusztus"_cp, "Szeptember"_cp, "OktĽber"_cp, "November"_cp, "December"_cp,
};

std::string clockBoxText(const unsigned char *reply)
{
    using namespace clockbyte;
    char monthDigits[3];
    char weekdayDigits[3];
    // Kept ready for a byte without a name: month 0x13 has index -1 and shows as 13.
    std::snprintf(monthDigits, sizeof monthDigits, "%02x", reply[clockbyte::month]);
    std::snprintf(weekdayDigits, sizeof weekdayDigits, "%02x", reply[clockbyte::weekday]);
    const int hi = monthIndex(reply[clockbyte::month]);
    const int wi = weekdayIndex(reply[clockbyte::weekday]);

    char text[160];
    // Century 0x20 and year 0x24 print as 2024; %2x pads with a space, so hour 0x05 shows as " 5".
    std::snprintf(text, sizeof text, "%s\n %02x%02x.%s.%2x %s\n%2x:%02x", "Adatok letöltve"_cp,
                  reply[century], reply[year], hi >= 0 ? mhonap[hi] : monthDigits, reply[day], wi >= 0 ? mnap[wi] : weekdayDigits,
                  reply[hour], reply[minute]);
    return text;
}
