/*
 * Works out from a record's fields when in the week its outputs are on. spanVerdict decides first
 * whether the record is to be read as time at all; programTime then builds a raw span for each day
 * the program starts on, and joinSpans merges them into the sorted, disjoint list that
 * coveredSeconds needs to count no second twice.
 */
#include "data/program_time.h"

#include <algorithm>

#include "data/valid_ranges.h"

namespace {

int weekModulo(int t)
{
    const int m = t % weekSeconds;
    return m < 0 ? m + weekSeconds : m;
}

int timeOfDay(unsigned hour, unsigned minute)
{
    return int(hour) * 3600 + int(minute) * minuteSeconds;
}

} // namespace

SpanVerdict spanVerdict(const unsigned char *record, int slot)
{
    if (!rangeFaults(record, slot).empty())
        return SpanVerdict::outOfRange;
    if (record[rec::sbenap] == valid::emptyDay)
        return SpanVerdict::empty;
    if (!controllerBytesAgree(record))
        return SpanVerdict::controllerMismatch;
    return SpanVerdict::drawn;
}

std::vector<WeekSpan> joinSpans(std::vector<WeekSpan> spans)
{
    std::sort(spans.begin(), spans.end(), [](const WeekSpan &a, const WeekSpan &b) { return a.start < b.start; });
    std::vector<WeekSpan> joined;
    for (const WeekSpan &s : spans) {
        if (!joined.empty() && s.start <= joined.back().end)
            joined.back().end = std::max(joined.back().end, s.end);
        else
            joined.push_back(s);
    }
    // The last span may run past the week's end into the first ones.
    while (joined.size() > 1 && joined.back().end >= joined.front().start + weekSeconds) {
        // Saturday 23:00 to Sunday 02:00 is 601200 to 612000. With a first span of 3600 to 10800,
        // which lies at 608400 to 615600 a week later, the two become 601200 to 615600 and the
        // first is dropped.
        joined.back().end = std::max(joined.back().end, joined.front().end + weekSeconds);
        joined.erase(joined.begin());
    }
    if (joined.size() == 1 && joined[0].end - joined[0].start >= weekSeconds)
        joined[0] = {0, weekSeconds};
    return joined;
}

int coveredSeconds(const std::vector<WeekSpan> &spans, int from, int to)
{
    int covered = 0;
    for (const WeekSpan &s : spans)
        for (int shift : {-weekSeconds, 0, weekSeconds}) {
            // A span may end in the next week and the window may reach there too, so each span is
            // tried a week earlier and later: 601200 to 612000 covers 7200 seconds of Sunday
            // through its copy at -3600 to 7200.
            const int lo = std::max(from, s.start + shift);
            const int hi = std::min(to, s.end + shift);
            if (lo < hi)
                covered += hi - lo;
        }
    return covered;
}

ProgramTime programTime(const unsigned char *r, int slot)
{
    ProgramTime p;
    p.slot = slot;
    p.verdict = spanVerdict(r, slot);
    if (p.verdict != SpanVerdict::drawn)
        return p;

    const ProgramFields f = fieldsOf(r);
    p.outputs = f.outputs;
    p.timingSeconds = f.momentsEqual() ? int(f.timingSeconds) : 0;

    std::vector<WeekSpan> raw;
    auto add = [&raw](int start, int length) {
        if (length > 0)
            raw.push_back({weekModulo(start), weekModulo(start) + length});
    };
    const int on = timeOfDay(f.onHour, f.onMinute);
    const int off = timeOfDay(f.offHour, f.offMinute);
    if (f.onDay == valid::everyDay) {
        // On at 22:00, off at 06:00: -57600 becomes 547200 in the week, and modulo a day 28800,
        // the eight hours across midnight.
        const int length = p.timingSeconds ? p.timingSeconds : weekModulo(off - on) % daySeconds;
        for (int d = 0; d < 7; ++d)
            add(d * daySeconds + on, length);
    } else {
        const int start = int(f.onDay) * daySeconds + on;
        // Friday 20:00 to Monday 06:00 is 108000 - 504000, which wraps to 208800 seconds, or 58
        // hours.
        const int length = p.timingSeconds ? p.timingSeconds : weekModulo(int(f.offDay) * daySeconds + off - start);
        const int days = f.repeatType == 1 ? int(f.repeatCount) : 1;
        for (int k = 0; k < days; ++k)
            add(start + k * daySeconds, length);
    }
    p.spans = joinSpans(std::move(raw));
    return p;
}

WeekSchedule weekSchedule(const unsigned char records[programCount][recordLength])
{
    WeekSchedule s;
    for (int j = 0; j < programCount; ++j)
        s[std::size_t(j)] = programTime(records[j], j + 1);
    return s;
}
