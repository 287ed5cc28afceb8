#ifndef LINK_CLOCK_FRAME_H
#define LINK_CLOCK_FRAME_H

// A moment of the clock as the controller keeps it: no seconds.
struct ora_adat {
    int ev;       // four digits
    int honap;    // 1-12
    int nap;      // day of the month 1-31
    int hetnap;   // 0 = Sunday .. 6 = Saturday
    int ora;
    int perc;
};

// The 18-byte frame that sets the controller's clock: marker 0xFF, minute,
// hour, day, month, century, year, weekday in packed BCD, their checksum in
// byte 8, zeros after it.
void ora_keret(unsigned char *keret, const ora_adat &t);

inline constexpr unsigned char ORA_JEL = 0xFF;
// What the controller answers to a clock frame it took.
inline constexpr int ORA_NYUGTA = 0xFE;

#endif
