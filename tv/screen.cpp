#include "screen_buffer.h"
#include "terminal_driver.h"

#include <algorithm>
#include <memory>
#include <vector>

ushort TScreen::screenMode = smCO80;
int TScreen::screenWidth = 80;
int TScreen::screenHeight = 25;
Boolean TScreen::hiResScreen = False;
Boolean TScreen::checkSnow = False;
ushort TScreen::cursorLines = 0;
ushort TScreen::startupMode = smCO80;

namespace {

std::unique_ptr<TDisplayDriver> theDriver;
std::vector<TScreenCell> theCells(80 * 25, TScreenCell{' ', 0x07});
TPoint theCursor{0, 0};
TCursorShape theShape = csHidden;

} // namespace

namespace tvscreen {

TScreenCell *cells() { return theCells.data(); }

void setCursor(TPoint where, TCursorShape shape)
{
    theCursor = where;
    theShape = shape;
}

TPoint cursorPos() { return theCursor; }

} // namespace tvscreen

TDisplayDriver &TScreen::driver()
{
    if (!theDriver)
        theDriver.reset(createTerminalDriver());
    return *theDriver;
}

void TScreen::setDriver(TDisplayDriver *d)
{
    theDriver.reset(d);
}

void TScreen::adaptToDriverSize()
{
    TPoint s = driver().size();
    int w = std::clamp(s.x, 1, maxViewWidth);
    int h = std::clamp(s.y, 1, 1000);
    if (w != screenWidth || h != screenHeight || theCells.size() != std::size_t(w) * h) {
        screenWidth = w;
        screenHeight = h;
        theCells.assign(std::size_t(w) * h, TScreenCell{' ', 0x07});
    }
}

void TScreen::flushScreen()
{
    if (theDriver)
        theDriver->flush(theCells.data(), screenWidth, screenHeight, theCursor, theShape);
}

void TScreen::setVideoMode(ushort mode)
{
    screenMode = mode;
}

void TScreen::clearScreen()
{
    std::fill(theCells.begin(), theCells.end(), TScreenCell{' ', 0x07});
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
