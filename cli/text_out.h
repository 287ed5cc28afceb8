#ifndef CLI_TEXT_OUT_H
#define CLI_TEXT_OUT_H

#include <string>
#include <string_view>

// The command line writes UTF-8: its own texts are UTF-8 in the sources, and
// the program's texts (display lines, captions, controller messages), which
// are code-page-852 bytes, pass through utf8() on their way out. File names
// and values from the command line are written as they came.

std::string utf8(std::string_view cp852);

// "ora: " and the message on standard error, with a line break.
[[gnu::format(printf, 1, 2)]] void printError(const char *format, ...);

#endif
