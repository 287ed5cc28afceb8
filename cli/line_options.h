#ifndef CLI_LINE_OPTIONS_H
#define CLI_LINE_OPTIONS_H

#include <optional>
#include <string>
#include <string_view>

// The values of --port, --speed and --format, as the indices of hom.cfg:
// port 0-3 (COM1-COM4), speed 0-4 (600-9600 bit/s), format 0-5.
std::optional<int> parsePort(std::string_view s);       // "COM2", "com2", "2"
std::optional<int> parseSpeed(std::string_view s);      // "4800"
std::optional<int> parseFormat(std::string_view s);     // "8E2" (data bits, parity N/E/O, stop bits)

// The value of --wait: whole seconds, 0 to 86400 (a day).
std::optional<int> waitSeconds(std::string_view s);

// For messages: "COM2", "4800", "8E2"; "?" outside the tables.
std::string portName(int index);
std::string speedName(int index);
std::string formatName(int index);

#endif
