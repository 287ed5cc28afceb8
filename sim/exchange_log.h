// One line per frame, for a person or a test to follow the exchange:
//   14:03:07.512 rx 0D | synchronisation 0x0D (connection)
//   14:03:07.517 tx 0D | answer to synchronisation 0x0D
//   14:03:07.600 -- | line: the program's end is at 4800 baud, 2 stop bits
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace sim {

class ExchangeLog {
public:
    // Standard error.
    ExchangeLog();
    // A file, emptied first. Empty `error` on success.
    ExchangeLog(const std::string &path, std::string &error);
    ExchangeLog(const ExchangeLog &) = delete;
    ExchangeLog &operator=(const ExchangeLog &) = delete;
    ~ExchangeLog();

    void received(std::span<const std::uint8_t> bytes, std::string_view meaning);
    void sent(std::span<const std::uint8_t> bytes, std::string_view meaning);
    void note(std::string_view text);

private:
    void line(std::string_view direction, std::span<const std::uint8_t> bytes,
              std::string_view meaning);

    std::FILE *file_ = stderr;
    bool owned_ = false;
};

// "0D 01 FE"
std::string hexBytes(std::span<const std::uint8_t> bytes);

}   // namespace sim
