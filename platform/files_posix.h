// What the POSIX back end of the kept files works out from the environment, exposed for its tests.
#pragma once

#include "platform/files.h"

// Returns the folder of the programs' state, from the values of XDG_STATE_HOME and HOME (null when
// unset): $XDG_STATE_HOME when that is an absolute path, below the folder it is in, as the XDG
// Base Directory rules have it made when it is missing; else "$HOME/.local/state" below $HOME; no
// folder when HOME is unset or empty too.
StateFolder state_folder_from(const char* xdg_state_home, const char* home);
