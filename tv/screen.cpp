/*
 * Holds the screen's global state and the one display driver, and passes the cell buffer on to
 * that driver. Size changes go through adaptToDriverSize, which keeps the published width and
 * height in step with the buffer.
 */
#include "drivers/screen_buffer.h"

#include <algorithm>
#include <memory>

ushort TScreen::screenMode = smCO80;
int TScreen::screenWidth = 80;
int TScreen::screenHeight = 25;
Boolean TScreen::hiResScreen = False;
Boolean TScreen::checkSnow = False;
ushort TScreen::cursorLines = 0;
ushort TScreen::startupMode = smCO80;

namespace {

std::unique_ptr<TDisplayDriver> theDriver;

} // namespace

TDisplayDriver &TScreen::driver()
{
    // The terminal driver is made on first use, unless setDriver has installed another.
    if (!theDriver)
        theDriver.reset(createTerminalDriver());
    return *theDriver;
}

// Takes ownership of d and destroys the driver held before.
void TScreen::setDriver(TDisplayDriver *d)
{
    theDriver.reset(d);
}

void TScreen::adaptToDriverSize()
{
    TPoint s = driver().size();
    // At least one cell each way, even if the driver reports zero.
    int w = std::clamp(s.x, 1, maxViewWidth);
    int h = std::clamp(s.y, 1, 1000);
    screenWidth = w;
    screenHeight = h;
    tvscreen::resize(w, h);
}

void TScreen::flushScreen()
{
    // Tests the pointer instead of calling driver(), so that flushing never creates a driver.
    if (theDriver)
        theDriver->flush(tvscreen::cells(), screenWidth, screenHeight, tvscreen::cursorPos(),
                         tvscreen::cursorShape());
}

void TScreen::setVideoMode(ushort mode)
{
    screenMode = mode;
}

void TScreen::clearScreen()
{
    tvscreen::clear();
}

void TScreen::suspend()
{
    if (theDriver)
        theDriver->suspend();
}

void TScreen::resume()
{
    if (theDriver)
        theDriver->resume();
}
