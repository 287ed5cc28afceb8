#include "os/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace os {

namespace {

bool isClosed(int fd)
{
    return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF;
}

// Opened in order from 0, each takes the lowest free descriptor: fd.
void takeDescriptor(int fd)
{
    if (::open("/dev/null", (fd == 0 ? O_RDONLY : O_WRONLY) | O_NOCTTY) >= 0)
        return;
    // Without /dev/null (a bare chroot) a folder holds the place: reads and
    // writes on it fail, which the program reports as for any stream.
    (void)!::open("/", O_RDONLY | O_DIRECTORY);
}

} // namespace

ClosedStandardDescriptors openStandardDescriptors()
{
    ClosedStandardDescriptors closed;
    bool *flag[3] = {&closed.input, &closed.output, &closed.error};
    for (int fd = 0; fd < 3; ++fd)
        if (isClosed(fd)) {
            *flag[fd] = true;
            takeDescriptor(fd);
        }
    return closed;
}

} // namespace os
