// The controller's memory between runs, in a text file a person can read:
//
//   ora-sim state 1
//   clock-offset -3600
//   program 2 02010830011745010305079E09C9530011DB
//   eeprom 2 ...
//
// One `program` and one `eeprom` line per slot index 0-49, each the 18 bytes
// of the slot's program frame. Lines left out keep an empty slot; blank
// lines and lines starting with '#' are skipped.
#pragma once

#include "controller_state.h"

#include <string>

namespace sim {

// A missing file leaves `state` as it is and succeeds; anything else that
// is not a state file fails with a message naming the file and line.
bool loadState(const std::string &path, ControllerState &state, std::string &error);

// Replaces the file at `path` whole (os::replaceFile), so a failure leaves
// the previous file whole.
bool saveState(const std::string &path, const ControllerState &state, std::string &error);

}   // namespace sim
