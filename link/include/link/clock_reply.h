#ifndef LINK_CLOCK_REPLY_H
#define LINK_CLOCK_REPLY_H

// The controller's clock reply: minute, hour, day, month, century, year in
// packed BCD, the weekday 0-6, and the low 8 bits of their sum.
inline constexpr int ORA_VALASZ_HOSSZ = 8;

// Byte positions of ido[] as ora_valasz fills it.
namespace oravalasz {
inline constexpr int perc = 0, ora = 1, nap = 2, honap = 3, szazad = 4, ev = 5, hetnap = 6;
}

// Takes the eight receive results of the reply: the low byte of each of the
// first seven goes to ido[0..6] as it comes. True when the eighth is a byte
// equal to the low 8 bits of their sum.
bool ora_valasz(unsigned char *ido, const int *eredmeny);

// 0-11 for the BCD months 0x01-0x12, -1 for anything else.
int honap_index(unsigned char honap);
// 0-6 for Sunday to Saturday, -1 for anything else.
int hetnap_index(unsigned char hetnap);

#endif
