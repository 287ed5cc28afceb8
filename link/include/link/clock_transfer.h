#ifndef LINK_CLOCK_TRANSFER_H
#define LINK_CLOCK_TRANSFER_H

#include "link/clock_frame.h"

// The two clock exchanges with the controller, on the serial driver.

enum class ora_eredmeny {
    rendben,       // read: the reply is in puffer[0..6]; set: acknowledged
    megallitva,    // a key stopped the synchronisation; it is still waiting
    idotullepes,   // no answer to the synchronisation, or no line to send it on (rs_unusable)
    hibas,         // read: damaged reply; set: no acknowledgement
};

// Takes the line (rsacquire), waits 50 ms, synchronises and takes the
// controller's clock reply into puffer[0..6] (minute, hour, day, month,
// century, year, weekday).
ora_eredmeny ora_olvasas(unsigned char *puffer);

// Builds the clock frame of t in the 18-byte puffer, takes the line,
// synchronises, sends it and waits for the acknowledgement.
ora_eredmeny ora_beallitas(unsigned char *puffer, const ora_adat &t);

#endif
