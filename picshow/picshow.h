// The picture program from its first instruction to its exit: find the
// data, detect the adapter, set up a mode, paint, wait for a key, restore
// text and exit with 0; or refuse with a message and 1 or 2.
#pragma once

#include "picshow/program_image.h"

namespace picshow {

inline constexpr int kShownExitCode = 0;
inline constexpr int kNoCardExitCode = 1;
inline constexpr int kWrongCardExitCode = 2;

// Ends through DOS function 4Ch; returns the exit code only on a machine
// whose exit returns.
int RunPicshow(Program& program);

}  // namespace picshow
