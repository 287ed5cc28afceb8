/*
 * Turns the words of the line options into the indices the settings hold, and indices back into
 * words for messages. A parser answers nullopt for a word it does not know and prints nothing, so
 * the caller words the error. Speeds and formats are looked up by position in one table for both
 * directions, so reordering a table changes what a stored index means.
 */
#include "line_options.h"

#include <cctype>

namespace {

// The order of the indices of hom.cfg.
constexpr std::string_view speedNames[] = {"600", "1200", "2400", "4800", "9600"};
constexpr std::string_view formatNames[] = {"8N1", "8N2", "8E1", "8E2", "8O1", "8O2"};

std::string upperCase(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::optional<int> parsePort(std::string_view s)
{
    std::string n = upperCase(s);
    // "com2" becomes "COM2", then "2", and gives index 1; "COM" alone leaves nothing and is
    // refused.
    if (n.rfind("COM", 0) == 0)
        n.erase(0, 3);
    if (n.size() == 1 && n[0] >= '1' && n[0] <= '4')
        return n[0] - '1';
    return std::nullopt;
}

std::optional<int> parseSpeed(std::string_view s)
{
    for (int i = 0; i < int(std::size(speedNames)); ++i)
        if (s == speedNames[i])
            return i;
    return std::nullopt;
}

std::optional<int> parseFormat(std::string_view s)
{
    const std::string n = upperCase(s);
    for (int i = 0; i < int(std::size(formatNames)); ++i)
        if (n == formatNames[i])
            return i;
    return std::nullopt;
}

std::optional<int> waitSeconds(std::string_view s)
{
    // Five digits at most keep n within 99999, so the sum below cannot overflow before the limit
    // is checked.
    if (s.empty() || s.size() > 5)
        return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n > 86400)
        return std::nullopt;
    return n;
}

std::string portName(int index)
{
    return index >= 0 && index < 4 ? "COM" + std::to_string(index + 1) : "?";
}

std::string speedName(int index)
{
    return index >= 0 && index < int(std::size(speedNames)) ? std::string(speedNames[index]) : "?";
}

std::string formatName(int index)
{
    return index >= 0 && index < int(std::size(formatNames)) ? std::string(formatNames[index]) : "?";
}
