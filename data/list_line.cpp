#include "data/list_line.h"

#include <cstdio>
#include <cstring>

#include "data/captions.h"
#include "data/conversions.h"
#include "data/record.h"
#include "platform/cp852_literal.h"

using namespace rec;

namespace {

constexpr int sorhossz = 76;

// A part of the line: formatted into its own buffer, then its first `hossz`
// bytes go to a fixed column. The formats pad with trailing blanks.
struct Resz {
    char buf[96];
    int n = 0;

    void masol(char *sor, int oszlop, int hossz) const
    {
        const int k = n < hossz ? n : hossz;
        if (k > 0)
            std::memcpy(sor + oszlop, buf, size_t(k));
    }
};

// snprintf's count is what the text would take; only what the buffer holds counts.
int tartott(int n, std::size_t meret)
{
    return n < 0 ? 0 : n < int(meret) ? n : int(meret) - 1;
}

#define RESZ(r, ...) ((r).n = tartott(std::snprintf((r).buf, sizeof (r).buf, __VA_ARGS__), sizeof (r).buf))

} // namespace

void program_sor(char *dest, int n, const unsigned char *r)
{
    if (n <= 0)
        return;
    char sor[sorhossz + 1];
    int hossz = sorhossz;
    std::memset(sor, ' ', sorhossz);
    Resz p;

    if (r[sbenap] == 8) {
        hossz = tartott(std::snprintf(sor, sizeof sor, "%2d. %s", r[sno], nap[8]), sizeof sor);
    } else {
        // Hours and minutes go through hex, so that %x prints their decimal digits.
        RESZ(p, "%2d. %s %2x.%02x-%s          ", r[sno], nap_szoveg(r[sbenap]), unsigned(hex(r[sbeora])),
             unsigned(hex(r[sbeperc])), rag_szoveg(dec(r[sbeperc])));
        p.masol(sor, 0, 24);

        bool vege = false;   // timing seconds without the timing bit: the line stops here
        if (r[sstatus] & STATUS_IDOZIT)
            RESZ(p, "-% 2d mp-es %s         ", r[stimer], "idôzítés"_cp);
        else if (r[sbenap] == 7)
            RESZ(p, "- %2x.%02x-ig          ", unsigned(hex(r[skiora])), unsigned(hex(r[skiperc])));
        else if (r[sismet] >> 2)
            vege = true;
        else
            RESZ(p, "- %s% 2d.%02d-ig         ", nap_szoveg(r[skinap]), r[skiora], r[skiperc]);

        if (vege) {
            hossz = 24;
        } else {
            p.masol(sor, 24, 20);
            const int szam = r[sismetno];
            switch (r[sismet] & 3) {
            case 0:
                RESZ(p, "%s", r[sbenap] == 7 ? ", naponta       " : ", nem ismétel     "_cp);
                break;
            case 1:
                RESZ(p, ", %d %s          ", szam, ismsz[0]);
                break;
            case 2:
                if (szam == 4)
                    RESZ(p, ", hetente     ");
                else
                    RESZ(p, ", %d %s          ", szam, ismsz[1]);
                break;
            default:
                // Never stored by the editor: the editor's caption for no type, no count.
                RESZ(p, ", %s      ", ismetles[3]);
                break;
            }
            p.masol(sor, 44, 14);
            const unsigned k = r[skapcs];
            RESZ(p, ",1.[%c] 2.[%c] 3.[%c]", k & 1 ? '*' : '-', k & 2 ? '*' : '-', k & 4 ? '*' : '-');
            p.masol(sor, 58, 18);
        }
    }
    if (hossz > n - 1)
        hossz = n - 1;
    std::memcpy(dest, sor, size_t(hossz));
    dest[hossz] = '\0';
}
