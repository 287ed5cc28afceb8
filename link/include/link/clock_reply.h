#ifndef LINK_CLOCK_REPLY_H
#define LINK_CLOCK_REPLY_H

// The controller's clock reply: minute, hour, day, month, century, year in
// packed BCD, the weekday 0-6, and the low 8 bits of their sum.
inline constexpr int clockReplyLength = 8;

// Byte positions of reply[] as readClockReply fills it.
namespace clockbyte {
inline constexpr int minute = 0, hour = 1, day = 2, month = 3, century = 4, year = 5, weekday = 6;
}

// Takes the eight receive results of the reply: the low byte of each of the
// first seven goes to reply[0..6] as it comes. True when the eighth is a byte
// equal to the low 8 bits of their sum.
bool readClockReply(unsigned char *reply, const int *results);

// 0-11 for the BCD months 0x01-0x12, -1 for anything else.
int monthIndex(unsigned char month);
// 0-6 for Sunday to Saturday, -1 for anything else.
int weekdayIndex(unsigned char weekday);

#endif
