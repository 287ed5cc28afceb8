#ifndef CLI_CSV_ROW_H
#define CLI_CSV_ROW_H

#include <string>
#include <string_view>

// `ora list --csv`: one row per slot, fields separated by commas, rows ended
// by a line break, UTF-8.

// The first row: the names of the columns.
std::string csv_fejlec();

// The row of the record in slot sorszam (1-50, its place in the file).
std::string csv_sor(int sorszam, const unsigned char *rekord);

// A field quoted when it holds a comma, a quote or a line break.
std::string csv_mezo(std::string_view s);

#endif
