#include "data/error_texts.h"

#include "codepage/cp852_literal.h"

// "\x03" is written apart: a hex escape would swallow the letters after it.
constinit const char *const errortext[4] = {
    "\x03" "Óra értéke nem megfelelő\n" "\x03" "csak 0-tól 23-ig lehet"_cp,
    "\x03" "Perc értéke nem megfelelő\n" "\x03" "csak 0-tól 59-ig lehet"_cp,
    "\x03" "Hiba történt az adatfile megnyitása\n" "\x03" "közben !"_cp,
    "\x03" "Másodperc értéke nem megfelelő\n" "\x03" "csak 1-től 59-ig terjedhet"_cp,
};

constinit const char *const dataFileWriteError = "\x03" "Hiba történt az adatfile írása\n" "\x03" "közben !"_cp;

constinit const char *const dataFileReadError = "Hiba történt az adatbeolvasás közben !"_cp;
