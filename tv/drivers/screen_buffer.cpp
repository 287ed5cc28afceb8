/*
 * Holds one screen's worth of cells plus the cursor state in file-local variables, which callers
 * change in place or through the functions below.
 */
#include "drivers/screen_buffer.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<TScreenCell> theCells(80 * 25, TScreenCell{' ', 0x07});
TPoint theCursor{0, 0};
TCursorShape theShape = csHidden;

} // namespace

namespace tvscreen {

TScreenCell *cells() { return theCells.data(); }

void resize(int width, int height)
{
    std::size_t n = std::size_t(width) * height;
    // A changed count may move the storage, so pointers from cells() must be fetched again.
    if (theCells.size() != n)
        theCells.assign(n, TScreenCell{' ', 0x07});
}

void clear()
{
    std::fill(theCells.begin(), theCells.end(), TScreenCell{' ', 0x07});
}

void setCursor(TPoint where, TCursorShape shape)
{
    theCursor = where;
    theShape = shape;
}

TPoint cursorPos() { return theCursor; }
TCursorShape cursorShape() { return theShape; }

} // namespace tvscreen
