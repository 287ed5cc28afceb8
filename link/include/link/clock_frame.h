#ifndef LINK_CLOCK_FRAME_H
#define LINK_CLOCK_FRAME_H

// A moment of the clock as the controller keeps it: no seconds.
struct ClockTime {
    int year;      // four digits
    int month;     // 1-12
    int day;       // day of the month 1-31
    int weekday;   // 0 = Sunday .. 6 = Saturday
    int hour;
    int minute;
};

// The 18-byte frame that sets the controller's clock: marker 0xFF, minute,
// hour, day, month, century, year, weekday in packed BCD, their checksum in
// byte 8, zeros after it.
void clockFrame(unsigned char *frame, const ClockTime &t);

inline constexpr unsigned char clockMark = 0xFF;
// What the controller answers to a clock frame it took.
inline constexpr int clockAck = 0xFE;

#endif
