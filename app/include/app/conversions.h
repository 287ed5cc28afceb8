#ifndef APP_CONVERSIONS_H
#define APP_CONVERSIONS_H

// The BCD conversions live with the data layer: the program file, the list
// and the transfers use them.
#include "data/conversions.h"

#endif
