#ifndef TV_SCREEN_BUFFER_H
#define TV_SCREEN_BUFFER_H

// The screen as the views write it; flushed to the driver when the program waits.

#include "drivers/display_driver.h"

namespace tvscreen {

TScreenCell *cells();   // TScreen::screenWidth x TScreen::screenHeight, row after row
// A blank buffer of width x height cells, unless it has that size already.
void resize(int width, int height);
void clear();
void setCursor(TPoint where, TCursorShape shape);
TPoint cursorPos();
TCursorShape cursorShape();

} // namespace tvscreen

#endif
