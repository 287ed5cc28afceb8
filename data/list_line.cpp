#include "data/list_line.h"

#include <cstdio>
#include <cstring>

#include "data/captions.h"
#include "data/conversions.h"
#include "data/record.h"
#include "codepage/cp852_literal.h"

using namespace rec;

namespace {

constexpr int lineLength = 76;

// A part of the line: formatted into its own buffer, then its first `length`
// bytes go to a fixed column. The formats pad with trailing blanks.
struct Part {
    char buf[96];
    int n = 0;

    void copyTo(char *line, int column, int length) const
    {
        const int k = n < length ? n : length;
        if (k > 0)
            std::memcpy(line + column, buf, size_t(k));
    }
};

// snprintf's count is what the text would take; only what the buffer holds counts.
int keptLength(int n, std::size_t size)
{
    return n < 0 ? 0 : n < int(size) ? n : int(size) - 1;
}

#define PART(r, ...) ((r).n = keptLength(std::snprintf((r).buf, sizeof (r).buf, __VA_ARGS__), sizeof (r).buf))

} // namespace

void listLine(char *dest, int n, const unsigned char *r)
{
    if (n <= 0)
        return;
    char line[lineLength + 1];
    int length = lineLength;
    std::memset(line, ' ', lineLength);
    Part p;

    if (r[sbenap] == 8) {
        length = keptLength(std::snprintf(line, sizeof line, "%2d. %s", r[sno], nap[8]), sizeof line);
    } else {
        // Hours and minutes go through hex, so that %x prints their decimal digits.
        PART(p, "%2d. %s %2x.%02x-%s          ", r[sno], dayCaption(r[sbenap]), unsigned(hex(r[sbeora])),
             unsigned(hex(r[sbeperc])), suffixCaption(dec(r[sbeperc])));
        p.copyTo(line, 0, 24);

        bool stopsHere = false;   // timing seconds without the timing bit: the line stops here
        if (r[sstatus] & STATUS_IDOZIT)
            PART(p, "-% 2d mp-es %s         ", r[stimer], "idôzítés"_cp);
        else if (r[sbenap] == 7)
            PART(p, "- %2x.%02x-ig          ", unsigned(hex(r[skiora])), unsigned(hex(r[skiperc])));
        else if (r[sismet] >> 2)
            stopsHere = true;
        else
            PART(p, "- %s% 2d.%02d-ig         ", dayCaption(r[skinap]), r[skiora], r[skiperc]);

        if (stopsHere) {
            length = 24;
        } else {
            p.copyTo(line, 24, 20);
            const int repeats = r[sismetno];
            switch (r[sismet] & 3) {
            case 0:
                PART(p, "%s", r[sbenap] == 7 ? ", naponta       " : ", nem ismétel     "_cp);
                break;
            case 1:
                PART(p, ", %d %s          ", repeats, ismsz[0]);
                break;
            case 2:
                if (repeats == 4)
                    PART(p, ", hetente     ");
                else
                    PART(p, ", %d %s          ", repeats, ismsz[1]);
                break;
            default:
                // Never stored by the editor: the editor's caption for no type, no count.
                PART(p, ", %s      ", ismetles[3]);
                break;
            }
            p.copyTo(line, 44, 14);
            const unsigned k = r[skapcs];
            PART(p, ",1.[%c] 2.[%c] 3.[%c]", k & 1 ? '*' : '-', k & 2 ? '*' : '-', k & 4 ? '*' : '-');
            p.copyTo(line, 58, 18);
        }
    }
    if (length > n - 1)
        length = n - 1;
    std::memcpy(dest, line, size_t(length));
    dest[length] = '\0';
}
