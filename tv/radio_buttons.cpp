/*
 * Draws and tracks a cluster in which value is the index of the single marked item, so moving to
 * an item also chooses it.
 */
#include <tvision/cluster.h>

namespace {

const char radioIcon[] = " ( ) ";

} // namespace

void TRadioButtons::draw()
{
    drawBox(radioIcon, 0x07);
}

Boolean TRadioButtons::mark(int item)
{
    return Boolean(item >= 0 && uint32_t(item) == value);
}

void TRadioButtons::press(int item)
{
    value = uint32_t(item);
}

void TRadioButtons::movedTo(int item)
{
    value = uint32_t(item);
}

void TRadioButtons::setData(void *rec)
{
    TCluster::setData(rec);
    // The selection must follow the loaded value, or it would rest on an unmarked item.
    sel = int(value);
    drawView();
}
