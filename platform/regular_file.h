// Files named from outside (a command line, a build rule) are read only
// when they are regular files, and never past what their format can hold:
// a FIFO would wait for a writer, a terminal would hand over the user's
// keys, /dev/zero never ends, and a sparse file may claim gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A descriptor open for reading on path when it names a regular file, or
// -1 with the reason in error, without the path: "cannot open it: <why>",
// "is a directory", "is not a regular file (a FIFO)". The open never waits,
// not even on a FIFO without a writer, and a terminal never becomes the
// process's own.
int OpenRegularFile(const std::string& path, std::string* error);

// The whole of a regular file of at most max_bytes. A larger one is refused
// from its size before any of it is read ("is N bytes, more than the M
// ..."), and so is one that grows past max_bytes while it is read.
std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::string& path, std::size_t max_bytes,
                                                         std::string* error);

}  // namespace platform
