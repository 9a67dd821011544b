/*
 * Asks the kernel for the running program's path and cuts it at the last slash: "/usr/bin/x" gives
 * "/usr/bin", and "/x" gives "/".
 */
#include "platform/program_file.h"

#include <unistd.h>

#include <array>
#include <climits>

namespace platform {

std::string ProgramDirectory() {
  std::array<char, PATH_MAX> program{};
  // readlink writes no terminating zero, so the string is built from the length.
  const ssize_t length = ::readlink("/proc/self/exe", program.data(), program.size() - 1);
  if (length <= 0) return {};
  const std::string path(program.data(), static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace platform
