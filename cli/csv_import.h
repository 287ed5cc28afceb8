#ifndef CLI_CSV_IMPORT_H
#define CLI_CSV_IMPORT_H

#include <string>
#include <string_view>
#include <vector>

#include "data/record.h"

// Reads back what `ora list --csv` writes, and what an office spreadsheet or
// a person makes of it, as long as it means one thing (csv_text.h): UTF-8
// with or without a byte order mark, else Windows-1250; the separator
// (comma, semicolon or tab) found from the header; the header's columns in
// any order, `controller_bytes` and `status` optional; quoted fields, CRLF,
// blank rows and trailing empty cells taken. Words (days, repeat, the edit
// dialog's repeat counts) in any case, with or without accents; times as
// 8:30, 08:30, 8.30 or 8:30:00; outputs apart by blanks, commas or
// semicolons.
//
// A program row is judged by the range table (valid_ranges.h): a known day
// and repeat word, times, timing and a count for its repeat type, outputs 1-3,
// its controller bytes (when given) the ones its fields give, STATUS_RUN
// aside, which the row keeps. Left empty, they are derived. An `Üres` row
// is an empty slot: with no fields the default empty record, with them
// (csvRow writes an empty slot's bytes where they are not the default's)
// those bytes; its controller bytes as given, with a right checksum, or
// zeros. A slot no row names is the default empty record. A row whose
// status is neither `ok` nor empty is refused. A refused field's reason
// says what the field takes.

struct CsvRowError {
    int line;             // 1-based, where the row starts
    std::string reason;   // Hungarian, UTF-8; several joined by "; "
};

struct CsvImport {
    unsigned char records[programCount][recordLength];   // the slots, whole only without errors
    std::vector<CsvRowError> errors;                    // by line
    bool ok() const { return errors.empty(); }
};

CsvImport csvImport(std::string_view text);

#endif
