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

// A packed-BCD byte as its number, -1 when a digit is not decimal.
int bcdValue(unsigned char b)
{
    return (b >> 4) > 9 || (b & 0x0F) > 9 ? -1 : (b >> 4) * 10 + (b & 0x0F);
}

// What makes the controller's clock no moment at all, in words, "" when it
// is one: digits that are not BCD, a month, weekday, day, hour or minute
// outside its range, a day the month does not have.
std::string clockFaults(const unsigned char *reply)
{
    namespace v = clockbyte;
    std::string faults;
    auto add = [&faults](const std::string &f) { faults += (faults.empty() ? "" : ", ") + f; };
    auto hex = [](unsigned char b) {
        char t[8];
        std::snprintf(t, sizeof t, "%02X", b);
        return std::string(t);
    };
    struct Field {
        int index;
        const char *name;
        int low, high;
    };
    const Field fields[] = {{v::century, "az évszázad", 0, 99}, {v::year, "az év", 0, 99},
                            {v::month, "a hónap", 1, 12},       {v::day, "a nap", 1, 31},
                            {v::hour, "az óra", 0, 23},         {v::minute, "a perc", 0, 59}};
    int value[clockReplyLength - 1] = {};
    bool allRight = true;
    for (const Field &f : fields) {
        value[f.index] = bcdValue(reply[f.index]);
        if (value[f.index] < 0)
            add(std::string(f.name) + " " + hex(reply[f.index]) + ", nem decimális számjegyek");
        else if (value[f.index] < f.low || value[f.index] > f.high)
            add(std::string(f.name) + " " + hex(reply[f.index]) + ", " + std::to_string(f.low) + "-" +
                std::to_string(f.high) + " lehet");
        else
            continue;
        allRight = false;
    }
    if (weekdayIndex(reply[v::weekday]) < 0)
        add("a hét napja " + std::to_string(reply[v::weekday]) + ", 0-6 lehet");
    if (allRight) {
        const int year = value[v::century] * 100 + value[v::year];
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const int days = monthDays[value[v::month] - 1] + (value[v::month] == 2 && leap ? 1 : 0);
        if (value[v::day] > days)
            add("a hónapnak nincs " + std::to_string(value[v::day]) + ". napja");
    }
    return faults;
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
        if (setting) {
            std::printf("Beállítási adatok feltöltve: %s\n", pcClockText(pcNow).c_str());
            return exitOk;
        }
        std::printf("%s\n", controllerClockText(buffer).c_str());
        // A reply with a right checksum may still be no moment: a clock
        // that lost its power, or one never set.
        if (const std::string faults = clockFaults(buffer); !faults.empty()) {
            printError("a vezérlő órája érvénytelen (%s): állítsa be: ora clock --set", faults.c_str());
            return exitFailure;
        }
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
