#ifndef CLI_CSV_IMPORT_H
#define CLI_CSV_IMPORT_H

#include <string>
#include <string_view>
#include <vector>

#include "data/record.h"

// Reads back what `ora list --csv` writes (csv_row.h): its header, with or
// without a last `status` column, then a row per slot; quoted fields as
// csvField quotes them, CRLF line ends, a UTF-8 byte order mark and blank
// lines are taken.
//
// A program row is judged by the range table (valid_ranges.h): a known day
// and repeat word, times, timing and a count for its repeat type, outputs 1-3,
// its controller bytes (when given) the ones its fields give, STATUS_RUN
// aside, which the row keeps. Left empty, they are derived. An `Üres` row
// is an empty slot: with no fields the default empty record, with them
// (csvRow writes an empty slot's bytes where they are not the default's)
// those bytes; its controller bytes as given, with a right checksum, or
// zeros. A slot no row names is the default empty record. A row whose
// status is not `ok` is refused.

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
