#include "no_terminal.h"

#include <tvision/system.h>

#include "drivers/display_driver.h"
#include "os/clock.h"

namespace {

class NincsTerminal : public TDisplayDriver {
public:
    TPoint size() const override { return {80, 25}; }
    int colors() const override { return 0; }
    bool readEvent(TEvent &, int timeoutMs) override
    {
        // No input ever comes; a wait without a limit would be a hang.
        if (timeoutMs > 0)
            os::pollMs(nullptr, 0, timeoutMs);
        return false;
    }
    void flush(const TScreenCell *, int, int, TPoint, TCursorShape) override {}
};

} // namespace

void terminal_nelkul()
{
    TScreen::setDriver(new NincsTerminal);
}
