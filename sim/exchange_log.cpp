/*
 * Builds each log line on the caller's thread and hands it to writer_, which writes it to the
 * descriptor. received(), sent() and note() meet in line(), and write() decides whether the line
 * is queued or dropped. The count of bytes waiting is shared by both threads under mutex_.
 */
#include "exchange_log.h"

#include "os/descriptor_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace sim {

ExchangeLog::ExchangeLog() = default;

ExchangeLog::ExchangeLog(const std::string &path, std::string &error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // On failure fd_ stays 2 and is not owned, so lines go to standard error.
    if (fd < 0) {
        error = "cannot write the log " + path + ": " + std::strerror(errno);
        return;
    }
    fd_ = fd;
    owned_ = true;
}

ExchangeLog::~ExchangeLog()
{
    // The queued jobs use fd_, so they are finished before it is closed.
    writer_.drain();
    if (owned_)
        ::close(fd_);
}

void ExchangeLog::flush()
{
    writer_.drain();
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

namespace {

// "14:03:07.512", the wall clock's time of day.
std::string stamp()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03ld", local.tm_hour, local.tm_min,
                  local.tm_sec, now.tv_nsec / 1'000'000);
    return text;
}

}   // namespace

void ExchangeLog::line(std::string_view direction, std::span<const std::uint8_t> bytes,
                       std::string_view meaning)
{
    std::string text = stamp() + " " + std::string(direction);
    if (!bytes.empty()) {
        text += ' ';
        text += hexBytes(bytes);
    }
    text += " | ";
    text += meaning;
    text += '\n';
    write(std::move(text));
}

void ExchangeLog::write(std::string text)
{
    std::lock_guard lock(mutex_);
    if (backlog_ + text.size() > backlogLimit) {
        ++droppedLines_;
        return;
    }
    // The count of dropped lines waits until less than half the limit (524288 of 1048576 bytes) is
    // pending, and then goes ahead of the new line in the same write.
    if (droppedLines_ > 0 && backlog_ < backlogLimit / 2) {
        std::string note = stamp() + " -- | " + std::to_string(droppedLines_) +
                           " log lines dropped: the disk was slower than the exchange\n";
        droppedLines_ = 0;
        text = note + text;
    }
    backlog_ += text.size();
    writer_.post([this, text = std::move(text)] {
        // A log that cannot be written costs the log, never the exchange.
        (void)os::writeAll(fd_, text.data(), text.size());
        // The bytes leave the count only after the write. The worker holds no lock of its own
        // while a job runs, so taking mutex_ here can't deadlock with post(), called above under
        // mutex_.
        std::lock_guard done(mutex_);
        backlog_ -= text.size();
    });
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
