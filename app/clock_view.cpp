#define Uses_TView
#define Uses_TDrawBuffer
#include <tvision/tv.h>

#include "app/clock_view.h"
#include "codepage/cp852_literal.h"
#include "os/clock.h"
#include "platform/dos_clock.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const char *const inap[7] = {
    "Vasárnap"_cp, "Hétfô"_cp, "Kedd"_cp, "Szerda"_cp, "Csütörtök"_cp, "Péntek"_cp, "Szombat"_cp,
};

const char *const ihonap[12] = {
    "Január"_cp, "Február"_cp, "Március"_cp, "Ćprilis"_cp, "Május"_cp, "Június"_cp,
    "Július"_cp, "Augusztus"_cp, "Szeptember"_cp, "Október"_cp, "November"_cp, "December"_cp,
};

// Woken this long after the second turns, so that a wall clock slewed
// against the one the waits go by is never caught still at the old second.
const std::int64_t wakeLateNs = 2 * os::nsPerMs;

const char *entry(const char *const *table, int n, int i)
{
    return i >= 0 && i < n ? table[i] : "?";
}

} // namespace

TClockView::TClockView(const TRect &r) : TView(r)
{
    std::strcpy(lastText, "        ");
    std::strcpy(curText, "        ");
}

void TClockView::format(char *out, std::size_t n, int year, int month, int day, int weekday, int hour,
                        int minute, int second)
{
    std::snprintf(out, n, "%04d.%s.%2d %s % 2d:%02d.%02d", year, entry(ihonap, 12, month - 1), day,
                  entry(inap, 7, weekday), hour, minute, second);
}

void TClockView::draw()
{
    TDrawBuffer buf;
    ushort c = getColor(2);
    buf.moveChar(0, ' ', c, ushort(size.x));
    writeLine(0, 0, short(size.x), 1, buf);
    buf.moveChar(0, ' ', c, ushort(size.x));
    buf.moveStr(0, curText, c);
    writeLine(short(40 - int(std::strlen(curText))), 0, short(size.x), 1, buf);
}

void TClockView::update()
{
    const std::int64_t wall = os::clock().wallNs();
    const dos::moment m = dos::at(wall);
    format(curText, sizeof curText, m.d.da_year, m.d.da_mon, m.d.da_day, m.weekday, m.t.ti_hour, m.t.ti_min,
           m.t.ti_sec);
    if (std::strcmp(curText, lastText) != 0) {
        drawView();
        std::strcpy(lastText, curText);
    }
    // Nothing shown changes before the next second: the program may sleep
    // until then (asked on every update, as a wake-up is used up when it comes).
    const std::int64_t second = 1000 * os::nsPerMs;
    const std::int64_t intoSecond = (wall % second + second) % second;
    TEventQueue::wakeAt(os::nowNs() + (second - intoSecond) + wakeLateNs);
}
