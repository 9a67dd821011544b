/*
 * Ties the path to the open descriptor, then walks from the file up to the root, testing owner and
 * write permission at each step. The first step that fails ends the walk and its reason goes to
 * why, which may be null.
 */
#include "platform/trusted_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/quote_text.h"

namespace platform {
namespace {

bool Fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// What is wrong with one step of the path, or nothing.
std::string Untrusted(const std::string& path, const struct stat& info, bool folder) {
  const std::string what = std::string(folder ? "the folder " : "the file ") + QuoteText(path);
  if (info.st_uid != 0 && info.st_uid != ::geteuid()) {
    return what + " belongs to user " + std::to_string(info.st_uid);
  }
  const bool others_write = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  // A folder of mode 1777 passes and one of 0777 does not; on the file itself the sticky bit
  // excuses nothing.
  if (others_write && !(folder && (info.st_mode & S_ISVTX))) return what + " can be written by others";
  return {};
}

}  // namespace

bool IsTrustedFile(int fd, const std::string& path, std::string* why) {
  // Links are resolved first, so the walk below climbs the folders that really hold the file.
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return Fail(why, "its real path cannot be found");
  std::string step = real.get();
  // The path checked must be the file that was opened, not one put in its
  // place since.
  struct stat opened {};
  struct stat info {};
  if (::fstat(fd, &opened) != 0 || ::stat(step.c_str(), &info) != 0 || opened.st_dev != info.st_dev ||
      opened.st_ino != info.st_ino) {
    return Fail(why, "it changed while it was opened");
  }
  if (const std::string wrong = Untrusted(step, info, false); !wrong.empty()) return Fail(why, wrong);
  while (step.size() > 1) {
    const std::size_t slash = step.rfind('/');
    // From /usr/share/x the steps are /usr/share, /usr and /, whose length of 1 ends the loop
    // after the root was checked.
    step = slash == 0 ? "/" : step.substr(0, slash);
    if (::stat(step.c_str(), &info) != 0) return Fail(why, "the folder " + QuoteText(step) + " cannot be read");
    if (const std::string wrong = Untrusted(step, info, true); !wrong.empty()) return Fail(why, wrong);
  }
  return true;
}

}  // namespace platform
