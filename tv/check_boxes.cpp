/*
 * Lets boxes be ticked independently: bit n of value belongs to item n, for items 0 to 31.
 */
#include <tvision/cluster.h>

namespace {

const char checkIcon[] = " [ ] ";

} // namespace

void TCheckBoxes::draw()
{
    drawBox(checkIcon, 'X');
}

Boolean TCheckBoxes::mark(int item)
{
    return Boolean(item >= 0 && item < 32 && ((value >> item) & 1u));
}

void TCheckBoxes::press(int item)
{
    if (item >= 0 && item < 32)
        value ^= 1u << item;
}
