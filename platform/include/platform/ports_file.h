#ifndef PLATFORM_PORTS_FILE_H
#define PLATFORM_PORTS_FILE_H

// The ports file: which line each COM port is, named once for the screen and
// the command line alike. One mapping a line, `COM2 = TARGET`, where TARGET
// is a device path, rfc2217://HOST:PORT or tcp://HOST:PORT; `#` begins a
// comment (at the start of a line, or after a blank), blank lines are
// allowed.

#include <array>
#include <string>
#include <string_view>
#include <vector>

// A line the file holds but that says nothing usable.
struct PortsFileError {
    std::string file;
    int line = 0;          // 1-based
    std::string reason;    // Hungarian, code page 852
};

// What one file maps: per COM index the target ("" when the file does not
// name it) and the line it stands on.
struct PortsFile {
    std::string path;
    std::string text;                // what it holds
    std::array<std::string, 4> target;
    std::array<int, 4> line{};
    std::vector<PortsFileError> errors;
};

// The user's file: $XDG_CONFIG_HOME/ora/ports where that is absolute, else
// $HOME/.config/ora/ports; "" without either.
std::string userPortsFile();
inline constexpr const char *systemPortsFile = "/etc/ora/ports";

// Why a target is not one a COM port may name (code page 852), "" when it is: an absolute
// device path, or rfc2217:// or tcp:// with a host and a port 1-65535.
std::string targetRefusal(std::string_view target);

// The mappings of the file's text; path only names it in the errors.
PortsFile parsePortsFile(std::string_view text, const std::string &path);
// Reads and parses the file. One that is not there maps nothing, silently;
// one that is there but cannot be read is an error on its line 0.
PortsFile readPortsFile(const std::string &path);

// The text with COM(index + 1) mapped to target: the first line that maps
// that port is rewritten in place, later ones are dropped, and without one
// the mapping is added at the end; every other line stays as it was.
std::string withPortSet(std::string_view text, int index, const std::string &target);

#endif
