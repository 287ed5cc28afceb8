/*
 * Writes the log line by line to standard error or to a file of its own. received(), sent() and
 * note() differ only in the mark they pass to line(), which builds the whole line, writes it in
 * one call and flushes it, so that a reader can follow along.
 */
#include "exchange_log.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace sim {

ExchangeLog::ExchangeLog() = default;

// On failure file_ stays on standard error and owned_ stays false, so the object still logs and
// its destructor closes nothing.
ExchangeLog::ExchangeLog(const std::string &path, std::string &error)
{
    // The e keeps the file from being inherited by programs started with exec.
    std::FILE *f = std::fopen(path.c_str(), "we");
    if (!f) {
        error = "cannot write the log " + path + ": " + std::strerror(errno);
        return;
    }
    file_ = f;
    owned_ = true;
}

ExchangeLog::~ExchangeLog()
{
    if (owned_)
        std::fclose(file_);
}

void ExchangeLog::received(std::span<const std::uint8_t> bytes, std::string_view meaning)
{
    line("rx", bytes, meaning);
}

void ExchangeLog::sent(std::span<const std::uint8_t> bytes, std::string_view meaning)
{
    line("tx", bytes, meaning);
}

void ExchangeLog::note(std::string_view text)
{
    line("--", {}, text);
}

void ExchangeLog::line(std::string_view direction, std::span<const std::uint8_t> bytes,
                       std::string_view meaning)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    char stamp[32];
    // Whole milliseconds, cut off and not rounded: 512999999 ns prints as 512.
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03ld", local.tm_hour, local.tm_min,
                  local.tm_sec, now.tv_nsec / 1'000'000);
    std::string text = std::string(stamp) + " " + std::string(direction);
    if (!bytes.empty()) {
        text += ' ';
        text += hexBytes(bytes);
    }
    text += " | ";
    text += meaning;
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
}

std::string hexBytes(std::span<const std::uint8_t> bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

}   // namespace sim
