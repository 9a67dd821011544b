/*
 * Replaces a file in one step: the caller's write function fills a scratch file beside the target,
 * which rename then puts in the target's place. Links are resolved first, so the scratch file
 * lands in the folder of the real file and the rename does not have to cross file systems. Once
 * the scratch file exists, each failure path removes it before reporting through Fail.
 */
#include "platform/snapshot/replace_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/quote_text.h"

namespace platform {
namespace {

bool Fail(std::string* error, const std::string& path, const std::string& reason) {
  if (error) *error = "cannot write " + QuoteText(path) + ": " + reason;
  return false;
}

// The file a name finally stands for: symbolic links followed, so far as
// they lead (a link to a file yet to be made names that file).
std::string FollowLinks(const std::string& path) {
  // A relative link counts from the folder that holds it: out/a naming b becomes out/b. The hop
  // limit ends a cycle, which stat in ReplaceFile then refuses with its own error.
  std::string target = path;
  for (int hops = 0; hops < 40; ++hops) {
    char next[4096];
    const ssize_t n = ::readlink(target.c_str(), next, sizeof next - 1);
    if (n < 0) break;
    next[n] = '\0';
    if (next[0] == '/') {
      target = next;
    } else {
      const std::size_t slash = target.rfind('/');
      target = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + next;
    }
  }
  return target;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The permissions a new file gets from the process's umask.
mode_t NewFileMode() {
  // The umask can only be read by setting it, so it is zeroed and put straight back; 022 gives
  // 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::function<bool(std::FILE*, std::string*)>& write,
                 std::string* error) {
  if (path.empty()) return Fail(error, path, "no file name");
  const std::string target = FollowLinks(path);
  mode_t mode = NewFileMode();
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return Fail(error, path, "not a regular file");
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    return Fail(error, path, std::strerror(errno));
  }
  std::string scratch = FolderOf(target) + "/." + BaseName(target) + ".XXXXXX";
  const int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
  if (fd < 0) return Fail(error, path, std::strerror(errno));
  ::fchmod(fd, mode);
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    const int saved = errno;
    ::close(fd);
    ::unlink(scratch.c_str());
    return Fail(error, path, std::strerror(saved));
  }
  std::string reason;
  bool ok = write(file, &reason);
  // The data must reach the disk before the rename, or a crash could leave the name on an
  // incomplete file.
  if (ok && (std::fflush(file) != 0 || ::fsync(fd) != 0)) {
    ok = false;
    reason = std::strerror(errno);
  }
  // fclose also closes fd, so it runs after a failure too; the earlier reason is then kept.
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (ok && ::rename(scratch.c_str(), target.c_str()) != 0) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (!ok) {
    ::unlink(scratch.c_str());
    return Fail(error, path, reason.empty() ? "write failed" : reason);
  }
  return true;
}

}  // namespace platform
