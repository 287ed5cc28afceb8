#pragma once
#include <cstdlib>

// Set by tests/run_valgrind.sh: the few tests valgrind cannot host (it
// catches a crash before the program's handler; it runs a timer of 100 µs
// slower than the timer fires) skip or slow down there.
inline bool underValgrind()
{
    return std::getenv("ORA_UNDER_VALGRIND") != nullptr;
}
