#ifndef PLATFORM_DELAY_H
#define PLATFORM_DELAY_H

namespace dos {

// Shows what was drawn, then sleeps for ms milliseconds.
void delay(unsigned ms);

} // namespace dos

#endif
