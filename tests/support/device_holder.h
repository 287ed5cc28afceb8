// A real program that has a line open and does nothing with it, as a
// forgotten terminal program or one that took the line for itself:
// `sleep`, started with the device as its standard input, in exclusive
// mode when asked.
#pragma once

#include <string>
#include <sys/types.h>

class DeviceHolder {
public:
    // Once this returns, the program runs with the device open (error()
    // empty) or could not (error() says why).
    DeviceHolder(const std::string &device, bool exclusive);
    ~DeviceHolder() { end(); }
    DeviceHolder(const DeviceHolder &) = delete;
    DeviceHolder &operator=(const DeviceHolder &) = delete;

    pid_t pid() const { return pid_; }
    const std::string &error() const { return error_; }
    // Ends the program and waits for it: the device is closed.
    void end();

private:
    pid_t pid_ = -1;
    std::string error_;
};
