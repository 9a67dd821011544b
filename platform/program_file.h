// Where the running program's own file lies, as the kernel names it in
// /proc/self/exe: symbolic links on the way (a launcher on the PATH) are
// already resolved, so the files installed beside the program are found.
#pragma once

#include <string>

namespace platform {

// The directory of the program file, without a trailing slash; empty when
// the kernel cannot say (no /proc).
std::string ProgramDirectory();

}  // namespace platform
