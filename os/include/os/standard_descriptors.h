#ifndef OS_STANDARD_DESCRIPTORS_H
#define OS_STANDARD_DESCRIPTORS_H

// Standard input, output and error as a program must find them before it
// opens anything: a descriptor the caller closed (`2>&-`) would otherwise go
// to the next file or device opened, and what is written to standard error
// would land there (on the serial line, say).

namespace os {

// Which of descriptors 0, 1 and 2 were closed when the program started.
struct ClosedStandardDescriptors {
    bool input = false, output = false, error = false;
};

// Opens each closed one of 0, 1 and 2 on /dev/null (input for reading, the
// others for writing), so that they stay taken. Call first in main().
ClosedStandardDescriptors openStandardDescriptors();

} // namespace os

#endif
