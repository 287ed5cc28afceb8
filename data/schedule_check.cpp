/*
 * Checks the table of programs for bad values, programs without effect, duplicates and overlaps,
 * and returns one flat list of findings. The range and controller byte checks read the raw
 * records; the others also use the spans of seconds that weekSchedule makes of them. Duplicates
 * are grouped before overlaps are sought, because pairs within a group are skipped there, yet they
 * are appended last. Findings number slots from 1, while the tables are indexed from 0.
 */
#include "data/schedule_check.h"

#include <algorithm>
#include <cstring>

namespace {

bool sameProgram(const unsigned char *a, const unsigned char *b)
{
    // Bytes 1-9 are the program; the controller bytes follow from them.
    return std::memcmp(a + rec::sbenap, b + rec::sbenap, rec::skapcs - rec::sbenap + 1) == 0;
}

// Where spans a and b (each from a joined list) are both on.
void intersect(const WeekSpan &a, const WeekSpan &b, std::vector<OverlapPart> &parts)
{
    // On all week long: the overlap is the other span, whole.
    if (a.allWeek() && b.allWeek())
        parts.push_back({0, weekSeconds, neverOff, neverOff});
    else if (a.allWeek())
        parts.push_back({b.start, b.end, neverOff, b.end});
    else if (b.allWeek())
        parts.push_back({a.start, a.end, a.end, neverOff});
    // The branches above have already pushed the part, so the shifted comparison below must not
    // run as well.
    if (a.allWeek() || b.allWeek())
        return;
    // The week repeats, so b is also tried a week earlier and a week later. With a = 601200 to
    // 608400 and b = 1800 to 5400, only the shift by +604800 meets: 606600 to 608400, which moves
    // back to 1800 to 3600.
    for (int shift : {-weekSeconds, 0, weekSeconds}) {
        const int lo = std::max(a.start, b.start + shift);
        const int hi = std::min(a.end, b.end + shift);
        // Spans that merely touch, one ending as the other starts, do not overlap.
        if (lo >= hi)
            continue;
        // Back into the week, as the WeekSpan rules have it.
        const int back = lo >= weekSeconds ? weekSeconds : lo < 0 ? -weekSeconds : 0;
        // The last two values are the ends of the two whole spans, moved by the same amount as the
        // part. In the example above they are 3600 and 5400.
        parts.push_back({lo - back, hi - back, a.end - back, b.end + shift - back});
    }
}

Finding finding(FindingKind kind, std::vector<int> slots)
{
    Finding f;
    f.kind = kind;
    f.slots = std::move(slots);
    return f;
}

} // namespace

std::vector<Finding> checkSchedule(const unsigned char records[programCount][recordLength])
{
    std::vector<Finding> out;
    const WeekSchedule week = weekSchedule(records);

    for (int j = 0; j < programCount; ++j)
        for (const RangeFault &f : rangeFaults(records[j], j + 1)) {
            Finding x = finding(FindingKind::outOfRange, {j + 1});
            x.range = f;
            out.push_back(x);
        }

    for (int j = 0; j < programCount; ++j) {
        const unsigned char *r = records[j];
        // An empty slot's controller bytes are the default's zeros, or what
        // the controller sent for it: nothing to hold them against.
        if (r[rec::sbenap] == valid::emptyDay || controllerBytesAgree(r))
            continue;
        Finding x = finding(FindingKind::controllerMismatch, {j + 1});
        // Stored and derived bytes go into the finding side by side, so both can be shown.
        std::memcpy(x.stored.data(), r + rec::sstart, 8);
        derivedControllerBytes(r, x.derived.data());
        out.push_back(x);
    }

    for (const ProgramTime &p : week) {
        if (!p.drawn())
            continue;
        const unsigned char *r = records[p.slot - 1];
        Finding x = finding(FindingKind::doesNothing, {p.slot});
        x.noOutput = p.outputs == 0;
        x.noDuration = p.spans.empty();
        if (!x.noOutput && !x.noDuration)
            continue;
        x.everyDay = r[rec::sbenap] == valid::everyDay;
        // Seconds from the start of day 0; a daily program has no day of its own and counts from
        // 0. Day 2 at 06:30 gives 172800 + 21600 + 1800 = 196200.
        x.onMoment = (x.everyDay ? 0 : r[rec::sbenap] * daySeconds) + r[rec::sbeora] * 3600 + r[rec::sbeperc] * 60;
        out.push_back(x);
    }

    // Duplicates first, so that their pairs are not reported as overlaps too.
    std::vector<Finding> same;
    // For each program the index of its group in same, or -1 when it has no duplicate.
    std::vector<int> groupOf(programCount, -1);
    for (int a = 0; a < programCount; ++a) {
        // A program already in a group is passed over: the group's first member has collected all
        // its duplicates.
        if (!week[std::size_t(a)].drawn() || groupOf[std::size_t(a)] >= 0)
            continue;
        Finding x = finding(FindingKind::sameProgram, {a + 1});
        for (int b = a + 1; b < programCount; ++b)
            if (week[std::size_t(b)].drawn() && sameProgram(records[a], records[b])) {
                x.slots.push_back(b + 1);
                groupOf[std::size_t(b)] = int(same.size());
            }
        // x starts with one slot, so more than one means a duplicate was found. The group is
        // pushed only now, so same.size() is still the index its other members were given.
        if (x.slots.size() > 1) {
            groupOf[std::size_t(a)] = int(same.size());
            same.push_back(x);
        }
    }

    for (int a = 0; a < programCount; ++a)
        for (int b = a + 1; b < programCount; ++b) {
            const ProgramTime &pa = week[std::size_t(a)], &pb = week[std::size_t(b)];
            if (!pa.drawn() || !pb.drawn())
                continue;
            // The test for >= 0 is needed: two programs without a group both have -1 and would
            // otherwise pass for duplicates.
            if (groupOf[std::size_t(a)] >= 0 && groupOf[std::size_t(a)] == groupOf[std::size_t(b)])
                continue;
            // Each output the two programs share gets its own finding, with all the parts of the
            // week where they meet.
            for (int k = 1; k <= 3; ++k) {
                if (!pa.drives(k) || !pb.drives(k))
                    continue;
                Finding x = finding(FindingKind::overlap, {a + 1, b + 1});
                x.output = k;
                for (const WeekSpan &sa : pa.spans)
                    for (const WeekSpan &sb : pb.spans)
                        intersect(sa, sb, x.parts);
                if (x.parts.empty())
                    continue;
                // As the week is shown: Monday first.
                auto fromMonday = [](const OverlapPart &o) { return (o.start + weekSeconds - daySeconds) % weekSeconds; };
                // Day 0 sorts last: a start of 86400 becomes 0, while a start of 0 becomes 518400.
                std::sort(x.parts.begin(), x.parts.end(),
                          [&](const OverlapPart &l, const OverlapPart &r) { return fromMonday(l) < fromMonday(r); });
                out.push_back(x);
            }
        }

    out.insert(out.end(), same.begin(), same.end());
    return out;
}
