// The simulator's end of the line: the master of a pseudo-terminal whose
// other end the program opens, or a real serial device.
#pragma once

#include "line_settings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <sys/types.h>

namespace sim {

class SerialLine {
public:
    // A new pseudo-terminal in raw mode. The speed stays at the kernel's
    // default, so a program that never sets it reads garbage, as it would
    // on a real port. Empty `error` on success.
    static std::optional<SerialLine> openPty(std::string &error);
    // A serial device, programmed with our own settings.
    static std::optional<SerialLine> openDevice(const std::string &path,
                                                const LineSettings &own, std::string &error);

    SerialLine(SerialLine &&other) noexcept;
    SerialLine &operator=(SerialLine &&other) noexcept;
    SerialLine(const SerialLine &) = delete;
    SerialLine &operator=(const SerialLine &) = delete;
    ~SerialLine();

    int fd() const { return fd_; }
    // The path the program opens.
    const std::string &path() const { return path_; }
    bool isPty() const { return pty_; }
    bool isOpen() const { return fd_ >= 0; }

    // What the program set on its end; none on a real device, where the
    // hardware does the garbling itself.
    std::optional<PeerSettings> peerSettings() const;

    // Non-blocking; the results of read(2) and write(2).
    ssize_t readSome(std::uint8_t *buffer, std::size_t size);
    ssize_t writeByte(std::uint8_t byte);

    // Hangs the line up: the program's end sees the hang-up.
    void close();

private:
    SerialLine(int fd, int holder, std::string path);

    int fd_ = -1;
    // Our own open of the pty's slave side: keeps the pseudo-terminal and
    // its settings alive while the program closes and reopens its port.
    int holder_ = -1;
    std::string path_;
    bool pty_ = false;
};

}   // namespace sim
