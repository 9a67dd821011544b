// Writing a file the user named without ever leaving it half written or
// removing what was there: the bytes go to a new file in the same folder,
// which is renamed over the target only once it is complete.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace platform {

// Writes the file at path through write (which returns false and fills
// error when it fails). A symbolic link is followed, as an output
// redirection would: the file it names is replaced and the link stays. A
// target that exists and is not a regular file (a directory, a device) is
// refused untouched. On any failure the target is left as it was, the
// scratch file is removed, and error names the path and the reason.
bool ReplaceFile(const std::string& path, const std::function<bool(std::FILE*, std::string*)>& write,
                 std::string* error);

}  // namespace platform
