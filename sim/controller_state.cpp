/*
 * Fills a fresh controller with empty programs and provides the byte sum that checksums are made
 * of.
 */
#include "controller_state.h"

namespace sim {

ControllerState::ControllerState()
{
    for (int i = 0; i < slotCount; ++i)
        programs[i] = eeprom[i] = emptyProgram(i);
}

Frame emptyProgram(int index)
{
    // Bytes 10-16 stay zero, so the zero in byte 17 is already their right checksum.
    Frame f{};
    f[0] = static_cast<std::uint8_t>(index);
    f[1] = 0xFF;
    f[8] = 1;
    return f;
}

std::uint8_t sumOf(const std::uint8_t *from, const std::uint8_t *to)
{
    unsigned sum = 0;
    for (const std::uint8_t *p = from; p != to; ++p)
        sum += *p;
    return static_cast<std::uint8_t>(sum);
}

}   // namespace sim
