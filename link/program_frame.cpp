#include "link/program_frame.h"

#include "bcd.h"
#include "data/record.h"
#include "link/frame_checksum.h"

using namespace rec;

void program_keret(unsigned char *keret, const unsigned char *rekord, int index)
{
    unsigned char k[rekordhossz];
    for (int i = 0; i < rekordhossz; ++i)
        k[i] = rekord[i];

    k[sno] = static_cast<unsigned char>(index);
    if (k[sbenap] == 8)
        k[sbenap] = 0xFF;
    k[sbeora] = bcd_bajt(rekord[sbeora]);
    k[sbeperc] = bcd_bajt(rekord[sbeperc]);
    k[skiora] = bcd_bajt(rekord[skiora]);
    k[skiperc] = bcd_bajt(rekord[skiperc]);
    crc(k);

    for (int i = 0; i < rekordhossz; ++i)
        keret[i] = k[i];
}
