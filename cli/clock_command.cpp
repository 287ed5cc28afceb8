#include <cstdio>
#include <string>

#include "commands.h"
#include "data/captions.h"
#include "data/record.h"
#include "exit_codes.h"
#include "line_setup.h"
#include "link/clock_reply.h"
#include "link/clock_transfer.h"
#include "link/pc_time.h"
#include "text_out.h"

namespace {

// "2024-12-31 Kedd 09:05". The numbers are packed BCD, so their hexadecimal
// digits are the decimal ones; a damaged digit shows as what it is. The
// weekday is named only when it has a name.
std::string controllerClockText(const unsigned char *reply)
{
    namespace v = clockbyte;
    const int h = weekdayIndex(reply[v::weekday]);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%02X%02X-%02X-%02X %s %02X:%02X", reply[v::century], reply[v::year],
                  reply[v::month], reply[v::day], h >= 0 ? utf8(dayCaption(unsigned(h))).c_str() : "?",
                  reply[v::hour], reply[v::minute]);
    return buf;
}

std::string pcClockText(const ClockTime &t)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %s %02d:%02d", t.year, t.month, t.day,
                  utf8(dayCaption(unsigned(t.weekday))).c_str(), t.hour, t.minute);
    return buf;
}

} // namespace

int clockCommand(const Arguments &a)
{
    LineChoice v;
    if (!lineFromArguments(a, v))
        return exitUsage;
    if (!openLine(v))
        return exitUsage;

    unsigned char buffer[recordLength] = {};
    const bool setting = a.has("--set");
    const ClockTime pcNow = pcTime();
    switch (setting ? writeControllerClock(buffer, pcNow) : readControllerClock(buffer)) {
    case ClockResult::ok:
        if (setting)
            std::printf("Beállítási adatok feltöltve: %s\n", pcClockText(pcNow).c_str());
        else
            std::printf("%s\n", controllerClockText(buffer).c_str());
        return exitOk;
    case ClockResult::damaged:
        if (deviceFailed(v))
            return exitUsage;
        printError(setting ? "a vezérlő nem nyugtázta az óra beállítását (%s): lehet, hogy nem állította "
                               "át; ellenőrizze a formátumot, és próbálja újra"
                             : "a vezérlő órájának válasza hibás (ellenőrző összeg) (%s): ellenőrizze a "
                               "sebességet és a formátumot, és próbálja újra",
                   lineDescription(v).c_str());
        return exitFailure;
    case ClockResult::timeout:
    case ClockResult::stopped:
        break;
    }
    reportNoAnswer(v);
    return exitUsage;
}
