// Whether a file found from the program's own place, not from a place the
// user chose, may be taken as the user's or the system's: a copy of the
// program in a tree others can write (under /tmp, say) must not read a
// file anyone could have planted there.
#pragma once

#include <string>

namespace platform {

// True when the file open on fd, found at path, and every folder on its
// real path up to the root belong to root or to the user running the
// program, and none can be written by anyone else. A folder with the
// sticky bit (as /tmp) may be writable by all: there nobody may remove or
// rename what another owns, and what lies below it is checked in turn.
// Otherwise false, with what was not trusted in why ("the folder "/x" can
// be written by others").
bool IsTrustedFile(int fd, const std::string& path, std::string* why);

}  // namespace platform
