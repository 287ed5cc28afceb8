#include "csv_row.h"

#include <cstdio>

#include "data/captions.h"
#include "data/record.h"
#include "text_out.h"

using namespace rec;

namespace {

std::string hourMinute(unsigned hour, unsigned minute)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u:%02u", hour, minute);
    return buf;
}

// " Nincs " is padded for the edit dialog; a field has no padding.
std::string trimmed(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

// Bytes 2-9 of the default record of an empty slot.
bool isDefaultEmpty(const unsigned char *r)
{
    static const unsigned char defaults[] = {0, 0, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 8; ++i)
        if (r[sbeora + i] != defaults[i])
            return false;
    return true;
}

} // namespace

std::string csvHeader(char separator)
{
    std::string header;
    for (const char *name : {"slot", "on_day", "on_time", "off_day", "off_time", "timing_s", "repeat", "repeat_count",
                             "outputs", "controller_bytes"}) {
        if (!header.empty())
            header.push_back(separator);
        header += name;
    }
    return header + "\n";
}

std::string csvField(std::string_view s, char separator)
{
    const char special[] = {separator, '"', '\r', '\n', '\0'};
    if (s.find_first_of(special) == std::string_view::npos)
        return std::string(s);
    std::string out = "\"";
    for (char c : s) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string csvRow(int slot, const unsigned char *r, char separator)
{
    std::string row = std::to_string(slot);
    auto field = [&row, separator](std::string_view s) {
        row.push_back(separator);
        row += csvField(s, separator);
    };

    field(utf8(dayCaption(r[sbenap])));
    if (r[sbenap] == 8 && isDefaultEmpty(r)) {
        // The default empty slot has nothing but its controller bytes.
        for (int i = 0; i < 7; ++i)
            field("");
    } else {
        // An empty slot that holds other bytes (one cleared in the editor
        // keeps the times, repeat and outputs it had) shows them too, so
        // that the rows give every byte back.
        field(hourMinute(r[sbeora], r[sbeperc]));
        field(utf8(dayCaption(r[skinap])));
        field(hourMinute(r[skiora], r[skiperc]));
        // A timed program read back from the controller has its seconds in
        // the controller bytes; one made in the editor has them in sismet too.
        const unsigned seconds = (r[sbenap] != 8 && (r[sstatus] & STATUS_IDOZIT)) ? r[stimer] : unsigned(r[sismet] >> 2);
        field(std::to_string(seconds));
        field(trimmed(utf8(repeatTypeCaption(r[sismet] & 3))));
        field(std::to_string(r[sismetno]));
        // Bits 3-7 name no output; written as 4-8 they are not lost.
        std::string outputs;
        for (int k = 0; k < 8; ++k)
            if (r[skapcs] & (1 << k)) {
                if (!outputs.empty())
                    outputs.push_back(' ');
                outputs.push_back(char('1' + k));
            }
        field(outputs);
    }
    std::string hex;
    for (int i = sstart; i <= scrc; ++i) {
        char buf[4];
        std::snprintf(buf, sizeof buf, i == sstart ? "%02X" : " %02X", r[i]);
        hex += buf;
    }
    field(hex);
    row.push_back('\n');
    return row;
}
