/*
 * Turns the list values of the fault switches into maps and sets keyed by slot number. eachItem
 * cuts the text at the commas and hands each part to a lambda, which checks it with parseSlot and,
 * where the item carries a number after a colon, parseNumber. The first bad item ends the parse
 * with a message in `error`; the items before it are already stored, so a caller has to give up on
 * false.
 */
#include "faults.h"

#include <charconv>

namespace sim {

namespace {

bool parseSlot(std::string_view text, int &slot, std::string &error)
{
    long value = 0;
    if (!parseNumber(text, 1, 50, value)) {
        error = quoted(text) + " is not a slot number 1-50";
        return false;
    }
    slot = static_cast<int>(value);
    return true;
}

// Calls `item` for each comma-separated part; no empty parts.
template <typename F>
bool eachItem(std::string_view text, std::string &error, F item)
{
    if (text.empty()) {
        error = "empty list";
        return false;
    }
    for (;;) {
        const auto comma = text.find(',');
        // With no comma left, find gives npos and substr takes the whole rest.
        const std::string_view part = text.substr(0, comma);
        // A trailing comma ends up here: "3," yields "3" and then an empty rest.
        if (part.empty()) {
            error = "empty item in the list";
            return false;
        }
        if (!item(part))
            return false;
        if (comma == std::string_view::npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

}   // namespace

bool parseNumber(std::string_view text, long low, long high, long &value)
{
    long v = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars skips no blanks and takes no plus sign; `ptr != end` refuses trailing text, so
    // "12x" fails. `value` is left alone on failure.
    if (text.empty() || ec != std::errc() || ptr != end || v < low || v > high)
        return false;
    value = v;
    return true;
}

std::string quoted(std::string_view text)
{
    std::string q;
    q.reserve(text.size() + 2);
    q += '\'';
    q += text;
    q += '\'';
    return q;
}

bool parseSlotCounts(std::string_view text, std::map<int, int> &into, std::string &error)
{
    return eachItem(text, error, [&](std::string_view part) {
        const auto colon = part.find(':');
        int slot = 0;
        if (!parseSlot(part.substr(0, colon), slot, error))
            return false;
        long times = 1;
        if (colon != std::string_view::npos &&
            !parseNumber(part.substr(colon + 1), 1, 1000, times)) {
            error = quoted(part.substr(colon + 1)) + " is not a count 1-1000";
            return false;
        }
        // Repeats add up: "3,3:2" leaves slot 3 with 1 + 2 = 3.
        into[slot] += static_cast<int>(times);
        return true;
    });
}

bool parseSlotValues(std::string_view text, long low, long high, std::map<int, int> &into, std::string &error)
{
    return eachItem(text, error, [&](std::string_view part) {
        const auto colon = part.find(':');
        if (colon == std::string_view::npos) {
            error = quoted(part) + " is not SLOT:NUMBER";
            return false;
        }
        int slot = 0;
        if (!parseSlot(part.substr(0, colon), slot, error))
            return false;
        long value = 0;
        if (!parseNumber(part.substr(colon + 1), low, high, value)) {
            error = quoted(part.substr(colon + 1)) + " is not a number " + std::to_string(low) + "-" +
                    std::to_string(high);
            return false;
        }
        // Here a repeat replaces: "3:850,3:900" leaves 900.
        into[slot] = static_cast<int>(value);
        return true;
    });
}

bool parseSlotList(std::string_view text, std::set<int> &into, std::string &error)
{
    return eachItem(text, error, [&](std::string_view part) {
        int slot = 0;
        if (!parseSlot(part, slot, error))
            return false;
        into.insert(slot);
        return true;
    });
}

}   // namespace sim
