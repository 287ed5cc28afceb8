#ifndef TV_SCREEN_BUFFER_H
#define TV_SCREEN_BUFFER_H

// The screen as the views write it; flushed to the driver when the program waits.

#include "display_driver.h"

namespace tvscreen {

TScreenCell *cells();   // TScreen::screenWidth x TScreen::screenHeight, row after row
void setCursor(TPoint where, TCursorShape shape);
TPoint cursorPos();

} // namespace tvscreen

#endif
