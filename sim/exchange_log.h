// One line per frame, for a person or a test to follow the exchange:
//   14:03:07.512 rx 0D | synchronisation 0x0D (connection)
//   14:03:07.517 tx 0D | answer to synchronisation 0x0D
//   14:03:07.600 -- | line: the program's end is at 4800 baud, 2 stop bits
//
// A line is stamped when it is logged and written by a thread of its own,
// in order, so that logging never holds up an answer. While the disk lags
// by more than `backlogLimit` bytes, lines are dropped and later counted.
#pragma once

#include "disk_worker.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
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

    // Returns once every line logged before it is written.
    void flush();

    static constexpr std::size_t backlogLimit = 1 << 20;

private:
    void line(std::string_view direction, std::span<const std::uint8_t> bytes,
              std::string_view meaning);
    void write(std::string text);

    int fd_ = 2;
    bool owned_ = false;
    std::mutex mutex_;
    std::size_t backlog_ = 0;
    long droppedLines_ = 0;
    // Last, so that it finishes its jobs before the rest goes.
    DiskWorker writer_;
};

// "0D 01 FE"
std::string hexBytes(std::span<const std::uint8_t> bytes);

}   // namespace sim
