/*
 * Turns CSV text in the layout of csvHeader() into a record for each slot and a list of errors by
 * line. csvImport first makes all slots empty, splits the text and checks the header, then gives
 * each row to readRow, which has readFields read the columns and settles the controller's bytes. A
 * record reaches the result only when its row gathered no reason. A faulty row does not stop the
 * rest, so one run reports on the whole file, and the caller has to look at errors before using
 * records.
 */
#include "csv_import.h"

#include <cstring>
#include <optional>

#include "check_report.h"
#include "csv_row.h"
#include "data/captions.h"
#include "data/checksum.h"
#include "data/derive.h"
#include "data/empty_slot.h"
#include "data/valid_ranges.h"
#include "text_out.h"
#include "week_words.h"

namespace {

// Columns, in the header's order.
enum Column {
    // The values index Row::fields, and readRow loops from onTimeColumn to countColumn, so their
    // order is part of the logic.
    slotColumn, onDayColumn, onTimeColumn, offDayColumn, offTimeColumn, timingColumn,
    repeatColumn, countColumn, outputsColumn, controllerColumn, statusColumn
};
// statusColumn comes last, so its index, 10, is also the number of columns before it.
constexpr int programColumns = statusColumn;

struct Row {
    // Where the row begins; a quoted field may carry it over several lines.
    int line = 0;
    std::vector<std::string> fields;
    std::string fault;   // of the text itself (a quote left open)
};

// The records of the text: fields split at commas, quoted fields unquoted,
// "" inside quotes a quote; a line ends at LF or CRLF. Blank lines give no row.
std::vector<Row> splitRows(std::string_view text)
{
    std::vector<Row> rows;
    std::size_t pos = 0;
    int line = 1;
    // A UTF-8 byte order mark would otherwise become part of the first header name and spoil the
    // comparison.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        pos = 3;
    // Length of the line break at p: 1 for LF, 2 for CRLF, 0 for anything else, a lone CR
    // included. p must lie inside the text.
    auto lineEnd = [&text](std::size_t p) {
        return text[p] == '\n' ? 1u : (text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n') ? 2u : 0u;
    };
    while (pos < text.size()) {
        Row row;
        row.line = line;
        std::string field;
        // A quote opens a quoted field only as its first character; in a field begun without one
        // it is plain text. The flag also tells a line holding just "" from a blank line.
        bool quotedSeen = false;
        for (;;) {
            if (pos < text.size() && text[pos] == '"' && field.empty() && !quotedSeen) {
                quotedSeen = true;
                ++pos;
                bool closed = false;
                while (pos < text.size()) {
                    const char c = text[pos++];
                    if (c == '"') {
                        if (pos < text.size() && text[pos] == '"') {
                            field.push_back('"');
                            ++pos;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    // A break inside quotes belongs to the field but still counts, or later errors
                    // would name the wrong line.
                    if (c == '\n')
                        ++line;
                    field.push_back(c);
                }
                // An open quote has used up the text, so the next pass ends the row, with this
                // fault on it.
                if (!closed)
                    row.fault = "lezáratlan idézőjel";
                continue;
            }
            // The end of the text closes a row as a line break does, so the last line needs no
            // break.
            if (pos >= text.size() || lineEnd(pos)) {
                row.fields.push_back(field);
                if (pos < text.size()) {
                    pos += lineEnd(pos);
                    ++line;
                }
                break;
            }
            if (text[pos] == ',') {
                row.fields.push_back(field);
                field.clear();
                quotedSeen = false;
                ++pos;
                continue;
            }
            // The first fault is kept and the characters are still taken, so the split stays in
            // step: "a"b gives the field ab and this fault.
            if (quotedSeen && row.fault.empty())
                row.fault = "szöveg az idézőjeles mező után";
            field.push_back(text[pos++]);
        }
        if (row.fields.size() == 1 && row.fields[0].empty() && !quotedSeen && row.fault.empty())
            continue;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string trimmed(const std::string &s)
{
    // A string of only blanks and tabs has no first character to keep; returning here keeps npos
    // out of the arithmetic below.
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::vector<std::string> headerColumns(bool withStatus)
{
    // Taken from csvHeader() itself, so a change of the names there is followed here; the Column
    // values are not.
    std::string h = csvHeader();
    if (!h.empty() && h.back() == '\n')
        h.pop_back();
    std::vector<std::string> cols;
    std::size_t a = 0;
    for (std::size_t b; (b = h.find(',', a)) != std::string::npos; a = b + 1)
        cols.push_back(h.substr(a, b - a));
    // The last name has no comma after it, so the loop leaves it.
    cols.push_back(h.substr(a));
    if (withStatus)
        cols.push_back("status");
    return cols;
}

// 1-3 decimal digits.
std::optional<unsigned> number(const std::string &s)
{
    // Three digits limit the value to 999, so v cannot overflow. Signs and inner blanks are
    // refused below.
    if (s.empty() || s.size() > 3)
        return std::nullopt;
    unsigned v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + unsigned(c - '0');
    }
    return v;
}

std::optional<std::pair<unsigned, unsigned>> clockTime(const std::string &s)
{
    const std::size_t colon = s.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    // Judges the form, not the range: "24:75" gives 24 and 75, left for later checks, and "8:5"
    // passes too. A second colon fails in number().
    const auto h = number(s.substr(0, colon)), m = number(s.substr(colon + 1));
    if (!h || !m)
        return std::nullopt;
    return std::make_pair(*h, *m);
}

// The index of the word in a caption table as the CSV writes it (UTF-8,
// without padding).
template <std::size_t N>
std::optional<unsigned> captionIndex(const char *const (&table)[N], const std::string &word)
{
    for (std::size_t i = 0; i < N; ++i)
        if (trimmed(utf8(table[i])) == word)
            return unsigned(i);
    return std::nullopt;
}

// Output numbers separated by blanks; 4-8 only where `any` (an empty slot's
// byte, as csvRow writes bits 3-7).
std::optional<unsigned> outputList(const std::string &s, bool any)
{
    unsigned bits = 0;
    std::size_t a = 0;
    while (a < s.size()) {
        if (s[a] == ' ') {
            ++a;
            continue;
        }
        // After the last number find gives npos, which min turns into the end of the string.
        const std::size_t b = std::min(s.find(' ', a), s.size());
        const auto n = number(s.substr(a, b - a));
        if (!n || *n < 1 || *n > (any ? 8u : 3u))
            return std::nullopt;
        // Output 1 is bit 0, so "1 3" gives 1 | 4 = 5. A repeated number changes nothing, and an
        // empty string gives 0.
        bits |= 1u << (*n - 1);
        a = b;
    }
    return bits;
}

// "07 9E 09 C9 53 00 11 DB"
bool controllerBytes(const std::string &s, unsigned char out[8])
{
    // Eight pairs and seven blanks, 23 characters: the fixed length keeps the indexes below in
    // range and leaves no room for trailing text. A later failure can leave out partly filled.
    if (s.size() != 8 * 3 - 1)
        return false;
    for (int i = 0; i < 8; ++i) {
        unsigned v = 0;
        for (int d = 0; d < 2; ++d) {
            const char c = s[std::size_t(i * 3 + d)];
            const int x = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (x < 0)
                return false;
            v = v * 16 + unsigned(x);
        }
        if (i < 7 && s[std::size_t(i * 3 + 2)] != ' ')
            return false;
        out[i] = static_cast<unsigned char>(v);
    }
    return true;
}

// Collects a row's reasons.
struct Reasons {
    std::string text;
    void add(const std::string &r) { text += (text.empty() ? "" : "; ") + r; }
    bool any() const { return !text.empty(); }
};

// The fields of bytes 2-9 as the row gives them. A program's are judged by
// the range table afterwards; an empty slot's need only fit their bytes.
bool readFields(const std::vector<std::string> &f, bool empty, ProgramFields &p, Reasons &why)
{
    // Growth of the text from here on marks a fault, so the columns are all tried and their
    // reasons reported together.
    const std::size_t before = why.text.size();
    auto time = [&](int col, unsigned &h, unsigned &m, const char *what) {
        const auto t = clockTime(f[std::size_t(col)]);
        if (!t)
            why.add(std::string(what) + " nem ÓÓ:PP alakú: " + f[std::size_t(col)]);
        else {
            h = t->first;
            m = t->second;
        }
    };
    time(onTimeColumn, p.onHour, p.onMinute, "a bekapcsolás ideje");
    if (const auto d = captionIndex(nap, f[offDayColumn]))
        p.offDay = *d;
    else
        why.add("ismeretlen kikapcsolási nap: " + f[offDayColumn]);
    time(offTimeColumn, p.offHour, p.offMinute, "a kikapcsolás ideje");
    if (const auto t = number(f[timingColumn]))
        p.timingSeconds = *t;
    else
        why.add("az időzítés nem szám: " + f[timingColumn]);
    if (const auto r = captionIndex(ismetles, f[repeatColumn]))
        p.repeatType = *r;
    else
        why.add("ismeretlen ismétlés: " + f[repeatColumn]);
    if (const auto c = number(f[countColumn]))
        p.repeatCount = *c;
    else
        why.add("az ismétlések száma nem szám: " + f[countColumn]);
    if (const auto o = outputList(f[outputsColumn], empty))
        p.outputs = *o;
    else
        why.add("ismeretlen kimenet: " + f[outputsColumn]);
    if (why.text.size() != before)
        return false;
    // number() lets through values up to 999, so an hour of 300 has the right form but would not
    // fit its byte.
    if (empty && (p.onHour > 255 || p.onMinute > 255 || p.offHour > 255 || p.offMinute > 255 ||
                  p.timingSeconds > 63 || p.repeatCount > 255)) {
        why.add("érték a bájtján túl");
        return false;
    }
    return true;
}

// Builds the record of one slot in r, or says in why what prevents it. Some returns come before r
// is written, so r may be used only when why is empty. The fields must be trimmed and as many as
// the header has, which csvImport sees to.
void readRow(const Row &row, int slot, bool withStatus, unsigned char r[recordLength], Reasons &why)
{
    const std::vector<std::string> &f = row.fields;
    // withStatus is tested first because a row without that column has no such field to read. The
    // other fields of a damaged or missing program are not judged.
    if (withStatus && f[statusColumn] != "ok") {
        if (f[statusColumn] == "damaged")
            why.add("a program sérült (status damaged), nem tölthető be");
        else if (f[statusColumn] == "missing")
            why.add("a program hiányzott a fájlból (status missing), nem tölthető be");
        else
            why.add("ismeretlen állapot: " + f[statusColumn]);
        return;
    }
    const auto day = captionIndex(nap, f[onDayColumn]);
    if (!day) {
        why.add("ismeretlen bekapcsolási nap: " + f[onDayColumn]);
        return;
    }
    const bool given = !f[controllerColumn].empty();
    unsigned char column[8] = {};
    if (given && !controllerBytes(f[controllerColumn], column)) {
        why.add("a vezérlő bájtjai nem nyolc hexadecimális bájt: " + f[controllerColumn]);
        return;
    }

    // Starting from the empty record gives r defined contents before the columns are applied; an
    // empty slot's row with blank fields keeps these values.
    emptySlotRecord(r, slot);
    ProgramFields p = fieldsOf(r);
    p.onDay = *day;
    if (*day == valid::emptyDay) {
        bool blank = true, full = true;
        // An empty cell disproves full and a filled one disproves blank, so a mix leaves both
        // false. The outputs are tested apart, since an empty cell there can also mean no output
        // in a filled row.
        for (int c = onTimeColumn; c <= countColumn; ++c)
            (f[std::size_t(c)].empty() ? full : blank) = false;
        if (!blank && !full) {
            why.add("az üres program sorában vagy minden mező ki van töltve, vagy egyik sem");
            return;
        }
        if (blank && !f[outputsColumn].empty()) {
            why.add("az üres program sorában vagy minden mező ki van töltve, vagy egyik sem");
            return;
        }
        if (full && !readFields(f, true, p, why))
            return;
        // What the controller sent for it, or the default's zeros: no
        // derivation to hold them against, only their checksum.
        if (given) {
            // Copied before the test because crc_vizsgal is given the record, not the column.
            std::memcpy(r + rec::sstart, column, 8);
            if (!crc_vizsgal(r)) {
                why.add("a vezérlő bájtjainak ellenőrző összege hibás: " + f[controllerColumn]);
                return;
            }
        }
        storeFields(p, r);
        return;
    }

    if (!readFields(f, false, p, why))
        return;
    // The faults are all added before the row is given up, so one message can name several, joined
    // by "; ".
    for (const RangeFault &fault : rangeFaults(p, slot))
        why.add(rangeFaultText(fault));
    if (why.any())
        return;
    // The derivation gets nothing but r, so the fields must be stored in it first.
    storeFields(p, r);
    if (!given) {
        deriveControllerBytes(r);
        return;
    }
    // Given bytes must equal what the row's fields yield: changing a time but leaving the old
    // bytes makes the row an error, while an emptied cell has them derived.
    std::memcpy(r + rec::sstart, column, 8);
    unsigned char derived[8];
    derivedControllerBytes(r, derived);
    if (std::memcmp(derived, column, 8) != 0)
        why.add("a vezérlő bájtjai (" + f[controllerColumn] + ") nem azok, amik a sor adataiból következnek (" +
                controllerBytesText(derived) + ")");
}

} // namespace

CsvImport csvImport(std::string_view text)
{
    CsvImport out;
    // Index 0 is slot 1. A slot that no good row fills keeps this record.
    for (int j = 0; j < programCount; ++j)
        emptySlotRecord(out.records[j], j + 1);

    std::vector<Row> rows = splitRows(text);
    if (rows.empty()) {
        out.errors.push_back({1, "hiányzik a fejléc"});
        return out;
    }
    std::vector<std::string> header;
    for (const std::string &h : rows[0].fields)
        header.push_back(trimmed(h));
    // Names and order must match exactly, apart from blanks around a name. The form found here, 10
    // or 11 columns, then binds each row.
    const bool withStatus = header == headerColumns(true);
    if (!withStatus && header != headerColumns(false)) {
        out.errors.push_back({rows[0].line, "az első sor nem az ora list --csv fejléce"});
        return out;
    }
    const std::size_t columns = std::size_t(withStatus ? programColumns + 1 : programColumns);

    // The line of the row that took each slot, 0 while it is free; this works because lines count
    // from 1.
    int seenOn[programCount] = {};
    for (std::size_t i = 1; i < rows.size(); ++i) {
        Row &row = rows[i];
        Reasons why;
        if (!row.fault.empty()) {
            out.errors.push_back({row.line, row.fault});
            continue;
        }
        // Must come before the fields are reached by Column index, here and in readRow.
        if (row.fields.size() != columns) {
            out.errors.push_back({row.line, std::to_string(row.fields.size()) + " mező van a sorban, " +
                                                std::to_string(columns) + " kell"});
            continue;
        }
        for (std::string &f : row.fields)
            f = trimmed(f);
        const auto slot = number(row.fields[slotColumn]);
        // The range test comes before the number is used as an index into seenOn and records.
        if (!slot || !valid::slot.holds(*slot)) {
            out.errors.push_back({row.line, "a sorszám (slot) " + row.fields[slotColumn] + ", 1-50 lehet"});
            continue;
        }
        const int j = int(*slot) - 1;
        if (seenOn[j]) {
            out.errors.push_back({row.line, numberWithArticle(int(*slot)) + " program már szerepelt " +
                                                numberWithArticle(seenOn[j]) + " sorban"});
            continue;
        }
        // Taken before the row is judged, so a second row for the slot is a duplicate even when
        // the first was faulty.
        seenOn[j] = row.line;
        unsigned char r[recordLength];
        readRow(row, int(*slot), withStatus, r, why);
        if (why.any())
            out.errors.push_back({row.line, why.text});
        else
            std::memcpy(out.records[j], r, recordLength);
    }
    return out;
}
