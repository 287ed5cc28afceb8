#include "data/empty_slot.h"

#include "data/record.h"

using namespace rec;

void ures_rekord(unsigned char *rekord, int sorszam)
{
    for (int i = 0; i < rekordhossz; ++i)
        rekord[i] = 0;
    rekord[rec::sno] = static_cast<unsigned char>(sorszam);
    rekord[rec::sbenap] = 8;
    rekord[rec::sismetno] = 1;
}
