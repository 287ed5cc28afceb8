#include "link/clock_transfer.h"

#include "data/record.h"
#include "link/clock_reply.h"
#include "link/serial_port.h"
#include "link/sync_bytes.h"
#include "platform/delay.h"

namespace {

ora_eredmeny sync_eredmeny(int s)
{
    if (s == COM_USER_BREAK)
        return ora_eredmeny::megallitva;
    return ora_eredmeny::idotullepes;
}

} // namespace

ora_eredmeny ora_olvasas(unsigned char *puffer)
{
    // A line that cannot be used gets no synchronisation: rs_unusable() tells it.
    if (!rsacquire())
        return ora_eredmeny::idotullepes;
    dos::delay(50);
    const int s = sync(ORA_OLVAS_SYNC, ORA_OLVAS_VALASZ);
    if (s != 0)
        return sync_eredmeny(s);
    int eredmeny[ORA_VALASZ_HOSSZ];
    for (int &e : eredmeny)
        e = rsin();
    return ora_valasz(puffer, eredmeny) ? ora_eredmeny::rendben : ora_eredmeny::hibas;
}

ora_eredmeny ora_beallitas(unsigned char *puffer, const ora_adat &t)
{
    ora_keret(puffer, t);
    if (!rsacquire())
        return ora_eredmeny::idotullepes;
    const int s = sync(KERET_SYNC, KERET_VALASZ);
    if (s != 0)
        return sync_eredmeny(s);
    for (int i = 0; i < recordLength; ++i)
        rsout(puffer[i]);
    return rsin() == ORA_NYUGTA ? ora_eredmeny::rendben : ora_eredmeny::hibas;
}
