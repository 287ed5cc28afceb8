#ifndef OS_DESCRIPTOR_IO_H
#define OS_DESCRIPTOR_IO_H

// Whole reads and writes on a file descriptor: short transfers and
// interrupted calls are carried on until the job is done or fails.

#include <cstddef>
#include <string>

namespace os {

// Writes the n bytes. False when a write fails (errno tells why).
bool writeAll(int fd, const void *data, std::size_t n);

struct ReadResult {
    std::size_t size = 0;     // bytes read
    int error = 0;            // errno of the read that failed, 0 when none did
    bool overLimit = false;   // the file held more than the limit (string form only)
};

// Reads until the buffer is full or the file ends. A failed read ends it;
// what came before it still counts.
ReadResult readAll(int fd, void *buffer, std::size_t size);

// Appends the rest of the file to text, at most `limit` bytes of it: a file
// with more stops there with overLimit set.
ReadResult readAll(int fd, std::string &text, std::size_t limit);

} // namespace os

#endif
