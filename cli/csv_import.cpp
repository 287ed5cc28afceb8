/*
 * Turns the text of a CSV file into program records, or into reasons with the line each belongs
 * to. The bytes become UTF-8, are split into rows, and the first row is read as the header that
 * says where each column stands; the cells of each later row are then put in column order and read
 * into a record. A fault in the encoding or the header ends the import, while a faulty row is
 * reported and the next one still read. A record reaches the result only when its row gave no
 * reason, so a refused slot keeps the empty record it started with.
 */
#include "csv_import.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "check_report.h"
#include "csv_row.h"
#include "csv_text.h"
#include "data/captions.h"
#include "data/checksum.h"
#include "data/derive.h"
#include "data/empty_slot.h"
#include "data/valid_ranges.h"
#include "text_out.h"
#include "week_words.h"

namespace {

// Columns, in the header's order as the list writes it; a file may give them
// in any order, and leave out the last two.
enum Column {
    // The order carries meaning: the values index the names from columnNames(), and readRow()
    // walks the range from onTimeColumn to countColumn as the fields an empty slot may leave
    // blank.
    slotColumn, onDayColumn, onTimeColumn, offDayColumn, offTimeColumn, timingColumn,
    repeatColumn, countColumn, outputsColumn, controllerColumn, statusColumn, columnCount
};
// Works as a count because the optional columns stand last: the nine values 0-8 before
// controllerColumn are the required ones.
constexpr int requiredColumns = controllerColumn;

// What a refused field accepts, said after its reason.
constexpr const char *dayWords = " (a nap: Hétfő ... Vasárnap, Mindig vagy Üres)";
constexpr const char *timeWords = " (az idő: 8:30, 08:30, 8.30 vagy 8:30:00)";
constexpr const char *timingWords = " (az időzítés: 0-59 másodperc)";
constexpr const char *repeatWords = " (az ismétlés: Nincs, Naponta vagy Hetente)";
constexpr const char *countWords = " (az ismétlések száma: 1-6, 1-szer ... 6-szor, heti ismétlésnél Mindig is)";
constexpr const char *outputWords = " (a kimenetek: 1, 2, 3 szóközzel, vesszővel vagy pontosvesszővel elválasztva, "
                                    "vagy üres)";
constexpr const char *controllerWords = " (nyolc kétjegyű hexadecimális szám szóközzel elválasztva, vagy üres: "
                                        "akkor a sor adataiból következnek)";
constexpr const char *statusWords = " (az állapot: ok vagy üres)";

struct Row {
    // The line the row starts on; a quoted field may carry the row over further lines.
    int line = 0;
    std::vector<std::string> fields;
    std::string fault;   // of the text itself (a quote left open)
};

// The records of the text: fields split at the separator, quoted fields
// unquoted, "" inside quotes a quote; a line ends at LF or CRLF. A line of
// nothing but separators and blanks (a spreadsheet's blank row) gives no row.
std::vector<Row> splitRows(std::string_view text, char separator)
{
    std::vector<Row> rows;
    std::size_t pos = 0;
    int line = 1;
    // Length of the line break at p: 1 for LF, 2 for CRLF, 0 for anything else, so a lone CR is
    // ordinary text. It reads text[p] unchecked; callers test p against the size first.
    auto lineEnd = [&text](std::size_t p) {
        return text[p] == '\n' ? 1u : (text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n') ? 2u : 0u;
    };
    while (pos < text.size()) {
        Row row;
        row.line = line;
        std::string field;
        bool quotedSeen = false, anyQuoted = false, anyText = false;
        for (;;) {
            // A quote opens a quoted field only as its first character; in a"b it is plain text.
            // quotedSeen is needed besides field.empty(), since after "" the field is still empty
            // and a further quote would open it again.
            if (pos < text.size() && text[pos] == '"' && field.empty() && !quotedSeen) {
                quotedSeen = anyQuoted = true;
                ++pos;
                bool closed = false;
                while (pos < text.size()) {
                    const char c = text[pos++];
                    if (c == '"') {
                        // A doubled quote stands for one and does not close the field: "a""b"
                        // gives a"b.
                        if (pos < text.size() && text[pos] == '"') {
                            field.push_back('"');
                            ++pos;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    // A line break inside quotes belongs to the field, but must be counted, or the
                    // faults of later rows would name too small a line.
                    if (c == '\n')
                        ++line;
                    field.push_back(c);
                }
                // An open quote has swallowed the rest of the text, so the next pass finds the end
                // and closes this row as the last one.
                if (!closed)
                    row.fault = "lezáratlan idézőjel";
                continue;
            }
            // The end of the text closes a row just as a line break does, so the last line needs
            // none. The field is stored even when empty: "a," gives two fields.
            if (pos >= text.size() || lineEnd(pos)) {
                anyText = anyText || field.find_first_not_of(" \t") != std::string::npos;
                row.fields.push_back(field);
                if (pos < text.size()) {
                    pos += lineEnd(pos);
                    ++line;
                }
                break;
            }
            if (text[pos] == separator) {
                anyText = anyText || field.find_first_not_of(" \t") != std::string::npos;
                row.fields.push_back(field);
                field.clear();
                quotedSeen = false;
                ++pos;
                continue;
            }
            // Even a blank between the closing quote and the separator counts as text here. The
            // characters are still collected, so that the split goes on at the next separator.
            if (quotedSeen && row.fault.empty())
                row.fault = "szöveg az idézőjeles mező után";
            field.push_back(text[pos++]);
        }
        // A row with a quoted field is kept even if that field is empty. A skipped row has already
        // advanced the line count, so the numbering still follows the file.
        if (!anyText && !anyQuoted && row.fault.empty())
            continue;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string trimmed(const std::string &s)
{
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The names of the columns, as the list writes them.
std::vector<std::string> columnNames()
{
    // Taking the names from csvHeader() keeps the import in step with what the list writes. They
    // have to come in the order of Column, with status last, because positions in this vector are
    // used as column values.
    std::string h = csvHeader();
    if (!h.empty() && h.back() == '\n')
        h.pop_back();
    std::vector<std::string> cols;
    std::size_t a = 0;
    for (std::size_t b; (b = h.find(',', a)) != std::string::npos; a = b + 1)
        cols.push_back(h.substr(a, b - a));
    cols.push_back(h.substr(a));
    cols.push_back("status");
    return cols;
}

std::string joined(const std::vector<std::string> &words, const char *between)
{
    std::string out;
    for (const std::string &w : words)
        out += (out.empty() ? "" : between) + w;
    return out;
}

// Where each column is in the rows (-1: not given), from the header; the
// reason when the header is none of ours.
struct Header {
    // Indexed by Column; the value is the position of that column's cell in a row, counted from 0.
    int place[columnCount];
    std::size_t width = 0;   // the header's cells, trailing empty ones left out
    std::string fault;
};

Header readHeader(const Row &row)
{
    Header h;
    std::fill(std::begin(h.place), std::end(h.place), -1);
    const std::vector<std::string> names = columnNames();
    std::vector<std::string> cells;
    // Only the file's cells are folded; the names are compared as they stand, so a column name has
    // to be in folded form already to be found.
    for (const std::string &f : row.fields)
        cells.push_back(foldedWord(trimmed(f)));
    while (!cells.empty() && cells.back().empty())
        cells.pop_back();
    h.width = cells.size();
    std::vector<std::string> unknown, twice, missing;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto at = std::find(names.begin(), names.end(), cells[i]);
        // The position found in names is the Column value. The reference to its place is declared
        // in the second condition and is still in scope in the last branch, which fills it. An
        // empty cell between named ones counts as unknown.
        if (at == names.end())
            unknown.push_back(cells[i].empty() ? "(üres)" : trimmed(row.fields[i]));
        else if (int &place = h.place[at - names.begin()]; place >= 0)
            twice.push_back(*at);
        else
            place = int(i);
    }
    for (int c = 0; c < requiredColumns; ++c)
        if (h.place[c] < 0)
            missing.push_back(names[std::size_t(c)]);
    // One kind of fault is reported, the most basic first. If no cell is known, the line is taken
    // to be no header at all; this also covers a row of empty quoted cells, where both counts are
    // 0.
    if (unknown.size() == cells.size())
        h.fault = "az első sor nem az ora list --csv fejléce (" + joined(names, ",") +
                  "; az utolsó kettő elhagyható)";
    else if (!unknown.empty())
        h.fault = "ismeretlen oszlop a fejlécben: " + joined(unknown, ", ");
    else if (!twice.empty())
        h.fault = "kétszer szerepel a fejlécben: " + joined(twice, ", ");
    else if (!missing.empty())
        h.fault = "hiányzik a fejlécből: " + joined(missing, ", ");
    return h;
}

// 1-3 decimal digits.
std::optional<unsigned> number(const std::string &s)
{
    // Three digits bound the value at 999, so the sum below cannot overflow. Signs and blanks are
    // refused, and leading zeros are allowed: 007 is 7.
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

// 8:30, 08:30, 8.30, 8:30:00. After a dot the minutes have two digits, so
// that 8.5 (half past eight to some) is no time; an empty slot's odd bytes
// are written up to 255:255.
struct ClockTime {
    unsigned hour = 0, minute = 0;
    bool seconds = false;   // seconds other than 00 were given
};

std::optional<ClockTime> clockTime(const std::string &s)
{
    // The first mark decides the form. Seconds are split off only after a colon, so 8.30:00 leaves
    // "30:00" as the minutes, which is no number.
    const std::size_t mark = s.find_first_of(":.");
    if (mark == std::string::npos)
        return std::nullopt;
    std::string rest = s.substr(mark + 1);
    ClockTime t;
    if (const std::size_t colon = rest.find(':'); colon != std::string::npos && s[mark] == ':') {
        const std::string sec = rest.substr(colon + 1);
        if (sec.size() != 2 || !number(sec))
            return std::nullopt;
        // Only the form is checked here: 8:30:15 is returned with the flag set, and readFields()
        // refuses it with a reason of its own.
        t.seconds = sec != "00";
        rest.resize(colon);
    }
    const auto h = number(s.substr(0, mark)), m = number(rest);
    // 8:5 passes as five past eight, while 8.5 does not. Ranges are not looked at, so 25:70 passes
    // too and is left to the caller's checks.
    if (!h || !m || (s[mark] == '.' && rest.size() < 2))
        return std::nullopt;
    t.hour = *h;
    t.minute = *m;
    return t;
}

// The index of the word in a caption table, in any case, with or without
// accents, without padding.
template <std::size_t N>
std::optional<unsigned> captionIndex(const char *const (&table)[N], const std::string &word)
{
    // Both sides are folded, the caption after conversion to UTF-8 and trimming. The index is what
    // the callers store as the field's value, so the order of the caption table matters.
    const std::string w = foldedWord(word);
    for (std::size_t i = 0; i < N; ++i)
        if (foldedWord(trimmed(utf8(table[i]))) == w)
            return unsigned(i);
    return std::nullopt;
}

// Output numbers separated by blanks, commas or semicolons; 4-8 only where
// `any` (an empty slot's byte, as csvRow writes bits 3-7).
std::optional<unsigned> outputList(const std::string &s, bool any)
{
    // Output n sets bit n-1: "1, 3" gives 1 + 4 = 5. An empty list gives 0, which is a valid
    // answer and not a failure, and a number given twice sets the same bit again.
    unsigned bits = 0;
    std::size_t a = 0;
    while (a < s.size()) {
        if (s[a] == ' ' || s[a] == ',' || s[a] == ';') {
            ++a;
            continue;
        }
        // When no separator follows, find_first_of() gives npos, and the minimum turns it into the
        // end of the text.
        const std::size_t b = std::min(s.find_first_of(" ,;", a), s.size());
        const auto n = number(s.substr(a, b - a));
        if (!n || *n < 1 || *n > (any ? 8u : 3u))
            return std::nullopt;
        bits |= 1u << (*n - 1);
        a = b;
    }
    return bits;
}

// "07 9E 09 C9 53 00 11 DB"
bool controllerBytes(const std::string &s, unsigned char out[8])
{
    // Eight pairs of digits and seven blanks make 23 characters; with the length fixed, the
    // indexing below stays inside the string.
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
        // The last pair has no blank after it. On failure, the bytes before the fault have already
        // been written to out, so a caller must not use out after false.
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

// The repeat count: a number, or the edit dialog's word for it ("2-szer";
// "Mindig" is every week, "------" no repetition).
std::optional<unsigned> repeatCount(const std::string &s, unsigned repeatType, Reasons &why)
{
    // A plain number is passed on whatever its size; its range is judged later, together with the
    // other fields.
    if (const auto n = number(s))
        return n;
    const auto word = captionIndex(ismnum, s);
    // For the words at 1-6 the index in the table is the count itself. The words at 0 and 7 hold
    // only with the matching repetition type, and otherwise get a reason that says so.
    if (word && *word >= 1 && *word <= 6)
        return *word;
    if (word && *word == 7 && repeatType == 2)
        return valid::everyWeek;
    if (word && *word == 0 && repeatType == 0)
        return valid::repeatCount[0].low;
    if (word && *word == 7)
        why.add("az ismétlések száma Mindig csak heti ismétlésnél lehet");
    else if (word)
        why.add("az ismétlések száma " + s + " csak ismétlés nélkül lehet");
    else
        why.add("az ismétlések száma nem szám: " + s + countWords);
    return std::nullopt;
}

// The fields of bytes 2-9 as the row gives them. A program's are judged by
// the range table afterwards; an empty slot's need only fit their bytes.
bool readFields(const std::string (&f)[columnCount], bool empty, ProgramFields &p, Reasons &why)
{
    // The length before tells whether this call added a reason. No field stops at the first fault,
    // so one row reports its bad fields together.
    const std::size_t before = why.text.size();
    // The hour and minute are written only for an accepted time; otherwise p keeps its earlier
    // values, and the added reason makes the result false.
    auto time = [&](int col, unsigned &h, unsigned &m, const char *what) {
        const auto t = clockTime(f[col]);
        if (!t)
            why.add(std::string(what) + " nem ÓÓ:PP alakú: " + f[col] + timeWords);
        else if (t->seconds)
            why.add(std::string(what) + " " + f[col] + ": a program percre pontos, a másodperc csak 00 lehet");
        else {
            h = t->hour;
            m = t->minute;
        }
    };
    time(onTimeColumn, p.onHour, p.onMinute, "a bekapcsolás ideje");
    if (const auto d = captionIndex(nap, f[offDayColumn]))
        p.offDay = *d;
    else
        why.add("ismeretlen kikapcsolási nap: " + f[offDayColumn] + dayWords);
    time(offTimeColumn, p.offHour, p.offMinute, "a kikapcsolás ideje");
    if (const auto t = number(f[timingColumn]))
        p.timingSeconds = *t;
    else
        why.add("az időzítés nem szám: " + f[timingColumn] + timingWords);
    const auto r = captionIndex(ismetles, f[repeatColumn]);
    if (r)
        p.repeatType = *r;
    else
        why.add("ismeretlen ismétlés: " + f[repeatColumn] + repeatWords);
    // An unknown repetition is passed on as 0, no repetition. The count may then add a second
    // reason, but the row is refused already.
    if (const auto c = repeatCount(f[countColumn], r ? *r : 0, why))
        p.repeatCount = *c;
    if (const auto o = outputList(f[outputsColumn], empty))
        p.outputs = *o;
    else
        why.add("ismeretlen kimenet: " + f[outputsColumn] + outputWords);
    if (why.text.size() != before)
        return false;
    // An empty slot does not go through rangeFaults(), and number() lets values up to 999 through,
    // so the limits are set here: 255:255 passes, 256:00 does not. The outputs need no test, as
    // outputList() sets at most eight bits.
    if (empty && (p.onHour > 255 || p.onMinute > 255 || p.offHour > 255 || p.offMinute > 255 ||
                  p.timingSeconds > 63 || p.repeatCount > 255)) {
        why.add("érték a bájtján túl");
        return false;
    }
    return true;
}

// The status cell: empty, or ok in any case, takes the row.
bool statusOk(const std::string &status, Reasons &why)
{
    // A file without the status column gives an empty cell here, so its rows are taken.
    const std::string s = foldedWord(status);
    if (s.empty() || s == "ok")
        return true;
    if (s == "damaged")
        why.add("a program sérült (status damaged), nem tölthető be");
    else if (s == "missing")
        why.add("a program hiányzott a fájlból (status missing), nem tölthető be");
    else
        why.add("ismeretlen állapot: " + status + statusWords);
    return false;
}

// Reads one row's cells into r. The on day decides the path: an empty slot is checked loosely, a
// program against the ranges and its derived bytes. Success is shown only by why staying empty;
// after a reason r may be unset or half filled and must not be used.
void readRow(const std::string (&f)[columnCount], int slot, unsigned char r[recordLength], Reasons &why)
{
    if (!statusOk(f[statusColumn], why))
        return;
    const auto day = captionIndex(nap, f[onDayColumn]);
    if (!day) {
        why.add("ismeretlen bekapcsolási nap: " + f[onDayColumn] + dayWords);
        return;
    }
    const bool given = !f[controllerColumn].empty();
    unsigned char column[8] = {};
    if (given && !controllerBytes(f[controllerColumn], column)) {
        why.add("a vezérlő bájtjai nem nyolc hexadecimális bájt: " + f[controllerColumn] + controllerWords);
        return;
    }

    // Starting from the slot's empty record gives defined values to whatever the row leaves out; a
    // blank empty row stores just these defaults.
    emptySlotRecord(r, slot);
    ProgramFields p = fieldsOf(r);
    p.onDay = *day;
    if (*day == valid::emptyDay) {
        bool blank = true, full = true;
        // Each empty cell clears full and each filled one clears blank, so a mixed row ends with
        // both false.
        for (int c = onTimeColumn; c <= countColumn; ++c)
            (f[c].empty() ? full : blank) = false;
        if (!blank && !full) {
            why.add("az üres program sorában vagy minden mező ki van töltve, vagy egyik sem");
            return;
        }
        // The outputs are tested apart from the loop, because a filled row may also have none: the
        // empty cell then means no output. In a blank row a given output is a contradiction.
        if (blank && !f[outputsColumn].empty()) {
            why.add("az üres program sorában vagy minden mező ki van töltve, vagy egyik sem");
            return;
        }
        if (full && !readFields(f, true, p, why))
            return;
        // What the controller sent for it, or the default's zeros: no
        // derivation to hold them against, only their checksum.
        if (given) {
            // The bytes are put in place first because the checksum test works on the record.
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
    // The ranges are checked before anything is stored, since a value such as 999 has passed the
    // parsing and would not fit a byte.
    for (const RangeFault &fault : rangeFaults(p, slot))
        why.add(rangeFaultText(fault));
    if (why.any())
        return;
    storeFields(p, r);
    // The derivation reads the record, so the fields must have been stored before it.
    if (!given) {
        deriveControllerBytes(r);
        return;
    }
    // The given bytes must equal those derived from the row's own fields. If someone edits a time
    // and leaves the old controller bytes beside it, the row is refused; with that cell emptied,
    // the bytes are derived anew.
    std::memcpy(r + rec::sstart, column, 8);
    unsigned char derived[8];
    derivedControllerBytes(r, derived);
    if (std::memcmp(derived, column, 8) != 0)
        why.add("a vezérlő bájtjai (" + f[controllerColumn] + ") nem azok, amik a sor adataiból következnek (" +
                controllerBytesText(derived) + ")");
}

} // namespace

CsvImport csvImport(std::string_view bytes)
{
    // Each record starts as the empty slot of its own number, so a slot the file does not mention
    // comes out empty and is no error.
    CsvImport out;
    for (int j = 0; j < programCount; ++j)
        emptySlotRecord(out.records[j], j + 1);

    // A spreadsheet's "Unicode text": no byte of it is what it looks like
    // in either character set.
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        out.errors.push_back({1, "a fájl UTF-16 kódolású; UTF-8 vagy Windows-1250 kódolású CSV kell"});
        return out;
    }
    const std::string text = csvUtf8(bytes);
    std::vector<Row> rows = splitRows(text, csvSeparator(text));
    if (rows.empty()) {
        out.errors.push_back({1, "hiányzik a fejléc"});
        return out;
    }
    const Header header = readHeader(rows[0]);
    if (!header.fault.empty()) {
        out.errors.push_back({rows[0].line, header.fault});
        return out;
    }

    // The line each slot was first given on. Lines count from 1, so 0 means not seen yet.
    int seenOn[programCount] = {};
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const Row &row = rows[i];
        Reasons why;
        if (!row.fault.empty()) {
            out.errors.push_back({row.line, row.fault});
            continue;
        }
        // A spreadsheet may end rows with empty cells past the header's.
        std::size_t width = row.fields.size();
        // Only empty cells beyond the header's width are dropped: under a header of 9 cells, a row
        // of 11 with two empty at the end counts as 9. A row that is too short is never filled up.
        while (width > header.width && trimmed(row.fields[width - 1]).empty())
            --width;
        if (width != header.width) {
            out.errors.push_back({row.line, std::to_string(width) + " mező van a sorban, " +
                                                std::to_string(header.width) + " kell"});
            continue;
        }
        // A column the header does not give stays an empty string, which readRow() takes as no
        // controller bytes or no status. The index is in range because the row is now known to be
        // as wide as the header.
        std::string cells[columnCount];
        for (int c = 0; c < columnCount; ++c)
            if (header.place[c] >= 0)
                cells[c] = trimmed(row.fields[std::size_t(header.place[c])]);
        const auto slot = number(cells[slotColumn]);
        if (!slot || !valid::slot.holds(*slot)) {
            out.errors.push_back({row.line, "a sorszám (slot) " + cells[slotColumn] + ", 1-50 lehet"});
            continue;
        }
        const int j = int(*slot) - 1;
        if (seenOn[j]) {
            out.errors.push_back({row.line, numberWithArticle(int(*slot)) + " program már szerepelt " +
                                                numberWithArticle(seenOn[j]) + " sorban"});
            continue;
        }
        // Marked before the row is read, so a faulty row also claims its slot, and a later row for
        // the same slot is reported as a repeat instead of replacing it.
        seenOn[j] = row.line;
        // A local record keeps the half-filled result of a refused row out of the import.
        unsigned char r[recordLength];
        readRow(cells, int(*slot), r, why);
        if (why.any())
            out.errors.push_back({row.line, why.text});
        else
            std::memcpy(out.records[j], r, recordLength);
    }
    return out;
}
