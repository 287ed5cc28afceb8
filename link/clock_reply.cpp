#include "link/clock_reply.h"

#include "data/conversions.h"

bool ora_valasz(unsigned char *ido, const int *eredmeny)
{
    unsigned sum = 0;
    for (int i = 0; i < ORA_VALASZ_HOSSZ - 1; ++i) {
        ido[i] = static_cast<unsigned char>(eredmeny[i]);
        sum += ido[i];
    }
    const int utolso = eredmeny[ORA_VALASZ_HOSSZ - 1];
    return utolso >= 0 && utolso <= 0xFF && utolso == int(sum & 0xFF);
}

int honap_index(unsigned char honap)
{
    // Only both nibbles decimal: dec would turn 0x0A into 10 as well.
    if ((honap >> 4) > 9 || (honap & 0x0F) > 9)
        return -1;
    const int h = dec(int(honap));
    return h >= 1 && h <= 12 ? h - 1 : -1;
}

int hetnap_index(unsigned char hetnap)
{
    return hetnap <= 6 ? hetnap : -1;
}
