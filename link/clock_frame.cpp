#include "link/clock_frame.h"

#include "data/conversions.h"
#include "data/record.h"

void ora_keret(unsigned char *keret, const ora_adat &t)
{
    for (int i = 0; i < recordLength; ++i)
        keret[i] = 0;
    const int ertekek[7] = {t.perc, t.ora, t.nap, t.honap, t.ev / 100, t.ev % 100, t.hetnap};
    unsigned sum = 0;
    keret[0] = ORA_JEL;
    for (int i = 0; i < 7; ++i) {
        keret[1 + i] = static_cast<unsigned char>(hex(ertekek[i]));
        sum += keret[1 + i];
    }
    keret[8] = static_cast<unsigned char>(sum);
}
