/*
 * Repeats read and write calls until the request is met, the file ends or a call fails. An
 * interrupted call has moved no data, so it is retried from the same position. The reading forms
 * return errno in their result beside the bytes already taken, while writeAll leaves it in errno
 * for the caller.
 */
#include "os/descriptor_io.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace os {

bool writeAll(int fd, const void *data, std::size_t n)
{
    const char *p = static_cast<const char *>(data);
    while (n > 0) {
        const ssize_t k = ::write(fd, p, n);
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0)
            return false;
        if (k == 0) {
            // Never for a file, but it would loop for ever.
            errno = EIO;
            return false;
        }
        p += k;
        n -= std::size_t(k);
    }
    return true;
}

ReadResult readAll(int fd, void *buffer, std::size_t size)
{
    ReadResult r;
    char *p = static_cast<char *>(buffer);
    while (r.size < size) {
        const ssize_t k = ::read(fd, p + r.size, size - r.size);
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0) {
            r.error = errno;
            break;
        }
        if (k == 0)
            break;
        r.size += std::size_t(k);
    }
    return r;
}

ReadResult readAll(int fd, std::string &text, std::size_t limit)
{
    ReadResult r;
    char chunk[4096];
    for (;;) {
        // One byte beyond the limit tells a file that is too long.
        const std::size_t room = limit - r.size;
        // With limit 10 and 10 bytes taken, room is 0 and one byte is asked for: getting it means
        // too long, getting none means an exact fit. Adding 1 only when room is below the chunk
        // size also keeps the largest limit from wrapping to 0.
        const std::size_t want = room < sizeof chunk ? room + 1 : sizeof chunk;
        const ssize_t k = ::read(fd, chunk, want);
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0) {
            r.error = errno;
            return r;
        }
        if (k == 0)
            return r;
        const std::size_t kept = std::min(std::size_t(k), room);
        text.append(chunk, kept);
        r.size += kept;
        if (kept < std::size_t(k)) {
            r.overLimit = true;
            return r;
        }
    }
}

} // namespace os
