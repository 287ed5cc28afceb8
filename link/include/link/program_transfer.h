#ifndef LINK_PROGRAM_TRANSFER_H
#define LINK_PROGRAM_TRANSFER_H

// The three program exchanges with the controller, on the serial driver:
// sending the 50 programs, reading them back, storing them in the
// controller's EEPROM. They report each slot to a display and leave the
// showing to it.

// What a slot line says.
enum class slot_allapot {
    olvasas,       // read: request sent
    ok,            // send: acknowledged
    hiba,          // send: not acknowledged
    hibas,         // read: damaged reply; SEEPROM: six offers without an echo
    rendben,       // read: slot taken
    beiras,        // SEEPROM: accepted, being written
    ellenorzes,    // SEEPROM: written, being checked
    kesz,          // SEEPROM: written and checked
};

class atvitel_kijelzo {
public:
    virtual ~atvitel_kijelzo() = default;
    // A slot begins: the index 0-49 when sending or storing, the number 1-50
    // when reading.
    virtual void slot(int szam) = 0;
    virtual void allapot(slot_allapot a) = 0;
};

enum class atvitel_vege {
    kesz,               // every slot done; when sending, every frame acknowledged
    nyugta_hianyzott,   // send: all 50 sent, at least one not acknowledged
    megallitva,         // a key stopped it; the key is still waiting
    idotullepes,        // a synchronisation got no answer
    vonal_elveszett,    // the device went away: nothing more can be said on the line
    hibas_valaszok,     // read: the sixth damaged reply
    seeprom_hiba,       // SEEPROM: no echo after six offers, no write report, or a failed check
};

// The opening synchronisation of every program exchange, on the line it
// takes (rsacquire): 0, COM_USER_BREAK or COM_TIMEOUT, which is also the
// answer when there is no line to use (rs_unusable).
int kapcsolat_felvetel();

// Sends the 50 records of tabla (50 x 18 bytes) as program frames, each
// after its own synchronisation; a frame not acknowledged does not stop it.
atvitel_vege programok_kuldese(const unsigned char *tabla, unsigned char *puffer, atvitel_kijelzo &k);

// Reads the 50 slots into tabla. tabla changes only when all 50 are read:
// an exchange that ends early leaves it as it was.
atvitel_vege programok_olvasasa(unsigned char *tabla, unsigned char *puffer, atvitel_kijelzo &k);

// Makes the controller store its 50 slots in its EEPROM, slot by slot.
atvitel_vege seeprom_iras(unsigned char *puffer, atvitel_kijelzo &k);

#endif
