/*
 * Puts what the schedule check found into Hungarian. findingLine begins with the slot numbers and
 * picks the wording by the kind of finding, handing range faults to rangeFaultText and the ends of
 * overlaps to whoEnds. The functions share no state: each builds its text from its arguments
 * alone.
 */
#include "check_report.h"

#include <cstdio>

#include "week_words.h"

namespace {

// Commas between the numbers, " és " before the last: {1, 2, 3} gives "1., 2. és 3. program".
std::string slotList(const std::vector<int> &slots)
{
    std::string s;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i > 0)
            s += i + 1 == slots.size() ? " és " : ", ";
        s += std::to_string(slots[i]) + ".";
    }
    return s + " program";
}

const char *fieldName(RecordField f)
{
    switch (f) {
    case RecordField::slotNumber: return "a sorszám bájtja";
    case RecordField::onDay: return "a bekapcsolási nap";
    case RecordField::onHour: return "a bekapcsolás órája";
    case RecordField::onMinute: return "a bekapcsolás perce";
    case RecordField::offDay: return "a kikapcsolási nap";
    case RecordField::offHour: return "a kikapcsolás órája";
    case RecordField::offMinute: return "a kikapcsolás perce";
    case RecordField::repeatType: return "az ismétlés módja";
    case RecordField::timingSeconds: return "az időzítés";
    case RecordField::repeatCount: return "az ismétlések száma";
    case RecordField::outputs: return "a kimenetek bájtja";
    }
    // Reached by a value without a case above; as the switch has no default, a compiler can warn
    // when a new field lacks its words.
    return "";
}

std::string rangeWords(ValueRange r)
{
    // 0-0 gives "0 kell", 0-23 gives "0-23 lehet".
    if (r.low == r.high)
        return std::to_string(r.low) + " kell";
    return std::to_string(r.low) + "-" + std::to_string(r.high) + " lehet";
}

// Where the switch-off moment of one program ends the output before the other's.
std::string whoEnds(const std::vector<int> &slots, const OverlapPart &p)
{
    // Equal moments include neverOff on both sides, which has words of its own.
    if (p.firstOff == p.secondOff)
        return p.firstOff == neverOff ? "egyik sem kapcsol ki" : "egyszerre kapcsolnak ki";
    // neverOff counts as later than a real moment, whatever its number, so both tests on it come
    // before the comparison.
    const bool firstEarlier = p.secondOff == neverOff || (p.firstOff != neverOff && p.firstOff < p.secondOff);
    // Needs two slots, in the order of firstOff and secondOff: with {3, 45} and the second off
    // earlier, early is 45 and late is 3.
    const int early = firstEarlier ? slots[0] : slots[1], late = firstEarlier ? slots[1] : slots[0];
    const int lateOff = firstEarlier ? p.secondOff : p.firstOff;
    return "előbb " + numberWithArticle(early) + " kapcsol ki, " + numberWithArticle(late) +
           (lateOff == neverOff ? " egész héten bekapcsolva marad" : " csak " + momentText(lateOff) + "-kor");
}

} // namespace

std::string rangeFaultText(const RangeFault &f)
{
    std::string text = fieldName(f.field);
    text += " ";
    text += std::to_string(f.value);
    if (f.field == RecordField::timingSeconds) {
        // An upper limit of 0 means that no timing fits this program, so the text gives the
        // condition instead of a range.
        if (f.allowed.high == 0)
            return text + " mp, pedig időzítés csak azonos be- és kikapcsolási időponttal lehet";
        return text + " mp, " + rangeWords(f.allowed);
    }
    text += ", ";
    if (f.field == RecordField::slotNumber)
        return text + "a helye szerint " + std::to_string(f.allowed.low) + " kell";
    if (f.field == RecordField::offDay && f.onDay == valid::everyDay)
        return text + "mindennapos programnál " + rangeWords(f.allowed);
    if (f.field == RecordField::repeatCount) {
        static const char *const context[] = {"ismétlés nélkül ", "napi ismétlésnél ", "heti ismétlésnél "};
        // The allowed count depends on the repeat type, so the text names it. The test keeps the
        // index inside context; another type gets the bare range.
        if (f.repeatType < 3)
            text += context[f.repeatType];
    }
    return text + rangeWords(f.allowed);
}

std::string controllerBytesText(const unsigned char bytes[8])
{
    std::string s;
    for (int i = 0; i < 8; ++i) {
        // Room for the longest piece: a blank, two digits and the closing null.
        char b[4];
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", bytes[i]);
        s += b;
    }
    return s;
}

std::string findingLine(const Finding &f)
{
    std::string line = slotList(f.slots) + ": ";
    switch (f.kind) {
    case FindingKind::outOfRange:
        return line + rangeFaultText(f.range);
    case FindingKind::controllerMismatch:
        return line + "a vezérlő bájtjai (" + controllerBytesText(f.stored.data()) +
               ") nem azok, amik a program adataiból következnek (" + controllerBytesText(f.derived.data()) + ")";
    case FindingKind::doesNothing: {
        line += "nem kapcsol semmit: ";
        if (f.noOutput)
            line += "nincs kimenete";
        // Both causes can hold at once and are then joined: no output, and on and off at the same
        // moment.
        if (f.noOutput && f.noDuration)
            line += ", és ";
        if (f.noDuration) {
            const std::string when = f.everyDay ? "minden nap " + clockText(f.onMoment, false) : momentText(f.onMoment);
            line += "ugyanakkor kapcsol be és ki (" + when + "), időzítés nélkül";
        }
        return line;
    }
    case FindingKind::overlap: {
        line += numberWithArticle(f.output) + " kimeneten átfedés ";
        for (std::size_t i = 0; i < f.parts.size(); ++i) {
            if (i > 0)
                line += ", ";
            line += spanText(f.parts[i].start, f.parts[i].end) + " (" + whoEnds(f.slots, f.parts[i]) + ")";
        }
        return line;
    }
    case FindingKind::sameProgram:
        return line + "ugyanaz a program";
    }
    return line;
}
