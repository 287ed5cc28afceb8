#include "link/seeprom_frame.h"

#include "data/record.h"

void seeprom_keret(unsigned char *keret, int k)
{
    for (int i = 0; i < recordLength; ++i)
        keret[i] = 0;
    const unsigned hely = unsigned(k) * 18 + 10;
    const unsigned masik = unsigned(k) * 19;
    keret[0] = SEEPROM_JEL;
    keret[1] = static_cast<unsigned char>(k);
    keret[2] = static_cast<unsigned char>(hely >> 8);
    keret[3] = static_cast<unsigned char>(hely);
    keret[4] = static_cast<unsigned char>(masik >> 8);
    keret[5] = static_cast<unsigned char>(masik);
    unsigned sum = 0;
    for (int i = 1; i <= 7; ++i)
        sum += keret[i];
    keret[8] = static_cast<unsigned char>(sum);
}
