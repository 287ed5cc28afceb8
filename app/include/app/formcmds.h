#ifndef APP_FORMCMDS_H
#define APP_FORMCMDS_H

// The command codes live with the data layer, which the list, the editor and
// the controller link share.
#include "data/formcmds.h"

#endif
