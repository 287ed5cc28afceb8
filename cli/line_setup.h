#ifndef CLI_LINE_SETUP_H
#define CLI_LINE_SETUP_H

#include <string>

#include "arguments.h"
#include "link/serial_config.h"
#include "platform/ports_file.h"

// The serial line of a command: hom.cfg's port, speed and format, each
// replaced by --port, --speed, --format when given.
struct LineChoice {
    TConfigData settings = defaultConfig;
    int waitSeconds = 0;   // --wait: how long a line another program holds is waited for
};

// "FILE:LINE: reason" on standard error ("FILE: reason" for the whole file).
void printPortsFileError(const PortsFileError &e);
// The lines of the ports files that were refused, "FILE:LINE: reason" each
// on standard error; true when there are none.
bool reportPortsFileErrors();

// Fills v; false, with the ports files' bad lines on standard error, when
// they have any. A value the option does not know is a usage error: the message is
// on standard error and the result is false.
bool lineFromArguments(const Arguments &a, LineChoice &v);

// Programs the port as the settings dialog's OK does, and holds it for the
// command. A line that
// another program holds is waited for up to v.waitSeconds, saying so on
// standard error. False, with one line on standard error that says what to
// check, when the device cannot be used.
bool openLine(const LineChoice &v);

// "COM2 (/dev/ttyS1, 4800 bit/s, 8E2)".
std::string lineDescription(const LineChoice &v);

// True, with the line on standard error, when the device failed or vanished
// during the last exchange.
bool deviceFailed(const LineChoice &v);

// The one line on standard error for an exchange the controller did not
// answer: a device that failed or vanished when it did, else a silent line.
void reportNoAnswer(const LineChoice &v);

#endif
