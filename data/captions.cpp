/*
 * Keeps the captions in constant tables of code-page-852 strings. Each accessor passes its table
 * and a row of question marks to one template. That template checks the index against the size
 * deduced from the table's type.
 */
#include "data/captions.h"

#include <cstddef>

#include "codepage/cp852_literal.h"

constinit const char *const nap[9] = {
    "Vasárnap"_cp, "Hétfő"_cp, "Kedd"_cp, "Szerda"_cp, "Csütörtök"_cp,
    "Péntek"_cp, "Szombat"_cp, "Mindig"_cp, "Üres"_cp,
};

constinit const char *const ismsz[2] = {"napig"_cp, "hétig"_cp};

constinit const char *const ismetles[4] = {" Nincs "_cp, "Naponta"_cp, "Hetente"_cp, "-------"_cp};

constinit const char *const ismnum[8] = {
    "------"_cp, "1-szer"_cp, "2-szer"_cp, "3-szor"_cp,
    "4-szer"_cp, "5-ször"_cp, "6-szor"_cp, "Mindig"_cp,
};

constinit const char *const beki[3] = {"Ki"_cp, "Be"_cp, "--"_cp};

constinit const char *const rag[10] = {
    "tól"_cp, "töl"_cp, "töl"_cp, "tól"_cp, "töl"_cp,
    "tol"_cp, "töl"_cp, "tól"_cp, "töl"_cp, "töl"_cp,
};

namespace {

// The unknown caption is as wide as the table's entries (day names vary; four
// is the shortest), so a list line keeps its columns.
template <std::size_t N>
const char *caption(const char *const (&table)[N], unsigned v, const char *unknown)
{
    // Since v is unsigned, one comparison covers both ends: repeat type 0 gives index 0 - 1, which
    // wraps to a huge value and yields the unknown caption.
    return v < N ? table[v] : unknown;
}

} // namespace

const char *dayCaption(unsigned v) { return caption(nap, v, "????"); }
const char *repeatUnitCaption(unsigned v) { return caption(ismsz, v, "?????"); }
const char *repeatTypeCaption(unsigned v) { return caption(ismetles, v, "???????"); }
const char *repeatCountCaption(unsigned v) { return caption(ismnum, v, "??????"); }
const char *onOffCaption(unsigned v) { return caption(beki, v, "??"); }
// Minutes 0..59 give dec values 0..9, all in the table; a minute of 100 gives 10, just past it.
const char *suffixCaption(unsigned v) { return caption(rag, v, "???"); }
