// A console for the core's tests, without the framework: keys the test puts
// in, and a script that runs whenever the core would wait with nothing
// ready (a byte to put on the line, a device to take away), after which the
// wait goes on on the installed clock.
#ifndef TESTS_SCRIPTED_CONSOLE_H
#define TESTS_SCRIPTED_CONSOLE_H

#include <poll.h>

#include <deque>
#include <functional>

#include "os/clock.h"
#include "platform/console.h"

class ScriptedConsole : public dos::Console {
public:
    std::function<void()> onExhausted = [] {};

    void key(char c) { keys_.push_back({static_cast<unsigned char>(c), 0}); }

    bool keyWaiting() override { return !keys_.empty(); }

    // A key read with none waiting gets Esc, as with no console.
    dos::Key readKey() override
    {
        if (keys_.empty())
            onExhausted();
        if (keys_.empty())
            return {0x1B, 0x01};
        const dos::Key k = keys_.front();
        keys_.pop_front();
        return k;
    }

    dos::Waited waitKeyOr(int fd, int timeoutMs) override
    {
        if (!keys_.empty())
            return dos::Waited::key;
        pollfd p{fd, POLLIN, 0};
        if (fd >= 0 && ::poll(&p, 1, 0) > 0)
            return dos::Waited::device;
        onExhausted();
        if (!keys_.empty())
            return dos::Waited::key;
        p.revents = 0;
        return os::pollMs(&p, fd >= 0 ? 1 : 0, timeoutMs) > 0 ? dos::Waited::device : dos::Waited::timeout;
    }

    void showDrawn() override {}

private:
    std::deque<dos::Key> keys_;
};

#endif
