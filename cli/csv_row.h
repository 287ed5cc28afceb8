#ifndef CLI_CSV_ROW_H
#define CLI_CSV_ROW_H

#include <string>
#include <string_view>

// `ora list --csv`: one row per slot, fields separated by commas, rows ended
// by a line break, UTF-8.

// The first row: the names of the columns.
std::string csv_fejlec();

// The row of the record in slot sorszam (1-50, its place in the file). An
// empty slot's row has only its controller bytes, unless its bytes 2-9 are
// not the default record's: then they are written as a program's are. The
// outputs are the set bits of byte 9 counted from 1 (4-8 name no output).
std::string csv_sor(int sorszam, const unsigned char *rekord);

// A field quoted when it holds a comma, a quote or a line break.
std::string csv_mezo(std::string_view s);

#endif
