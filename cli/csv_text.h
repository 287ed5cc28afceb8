#ifndef CLI_CSV_TEXT_H
#define CLI_CSV_TEXT_H

#include <string>
#include <string_view>

// What an office spreadsheet or a person leaves in a CSV file, made plain
// for the import.

// The text in UTF-8, without a byte order mark: valid UTF-8 as it is,
// anything else read as Windows-1250, which a Hungarian spreadsheet saves
// (its Hungarian letters are ISO-8859-2's bytes as well).
std::string csvUtf8(std::string_view bytes);

// The separator of the first line: the one of comma, semicolon and tab it
// holds most of outside quotes; comma when it holds none.
char csvSeparator(std::string_view text);

// A word as it is compared: lower case, the Hungarian letters without their
// accents ("HÉTFŐ", "hetfo" and "Hétfő" are one word).
std::string foldedWord(std::string_view utf8);

#endif
