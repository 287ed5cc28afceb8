#ifndef CLI_CSV_ROW_H
#define CLI_CSV_ROW_H

#include <string>
#include <string_view>

// `ora list --csv`: one row per slot, fields separated by commas (or the
// separator given), rows ended by a line break, UTF-8.

// The first row: the names of the columns.
std::string csvHeader(char separator = ',');

// The row of the record in `slot` (1-50, its place in the file). An
// empty slot's row has only its controller bytes, unless its bytes 2-9 are
// not the default record's: then they are written as a program's are. The
// outputs are the set bits of byte 9 counted from 1 (4-8 name no output).
std::string csvRow(int slot, const unsigned char *record, char separator = ',');

// A field quoted when it holds the separator, a quote or a line break.
std::string csvField(std::string_view s, char separator = ',');

#endif
