// The CSV import on any text: it never fails, names bad rows by lines that
// exist, and what it accepts is what the check finds no fault in and what
// the list writes back as the same rows.
#include "fuzz_check.h"
#include "csv_import.h"
#include "csv_row.h"
#include "data/checksum.h"
#include "data/schedule_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const CsvImport in = csvImport(text);
    const int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
    int previous = 0;
    for (const CsvRowError &e : in.errors) {
        FUZZ_CHECK(e.line >= 1 && e.line <= lines);
        FUZZ_CHECK(e.line > previous);
        FUZZ_CHECK(!e.reason.empty());
        previous = e.line;
    }
    if (!in.ok())
        return 0;

    for (int j = 0; j < programCount; ++j) {
        FUZZ_CHECK(in.records[j][rec::sno] == j + 1);
        FUZZ_CHECK(crc_vizsgal(in.records[j]));
    }
    for (const Finding &f : checkSchedule(in.records))
        FUZZ_CHECK(f.kind != FindingKind::outOfRange && f.kind != FindingKind::controllerMismatch);

    std::string again = csvHeader();
    for (int j = 0; j < programCount; ++j)
        again += csvRow(j + 1, in.records[j]);
    const CsvImport back = csvImport(again);
    FUZZ_CHECK(back.ok());
    FUZZ_CHECK(std::memcmp(back.records, in.records, sizeof in.records) == 0);
    return 0;
}
