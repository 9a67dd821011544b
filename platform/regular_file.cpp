/*
 * Opens and reads files named by a path, refusing what is not a regular file and what exceeds a
 * byte limit. OpenRegularFile opens first and then judges the descriptor it got; ReadRegularFile
 * builds on it, checks the size, and reads to the end of the file into a buffer that grows no
 * further than one byte past the limit. Failures come back as -1 or nullopt, with the reason
 * passed through SetError.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// error may be null, for a caller that wants no reason.
void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no plain file";
}

// Closes on every way out of ReadRegularFile.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

int OpenRegularFile(const std::string& path, std::string* error) {
  int fd = -1;
  do {
    // Without O_NONBLOCK, opening a FIFO that has no writer would block here, before the fstat
    // below could refuse it.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // A device that cannot be opened at all (a terminal without a session)
    // is refused for what it is, as an openable one is.
    const int open_errno = errno;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      SetError(error, S_ISDIR(info.st_mode) ? "is a directory"
                                            : std::string("is not a regular file (") + KindOf(info.st_mode) + ")");
    } else {
      SetError(error, std::string("cannot open it: ") + std::strerror(open_errno));
    }
    return -1;
  }
  struct stat info {};
  // The descriptor is examined rather than the path, so the answer holds for the file actually
  // opened even if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const bool folder = S_ISDIR(info.st_mode);
    const mode_t mode = info.st_mode;
    ::close(fd);
    SetError(error, folder ? "is a directory" : std::string("is not a regular file (") + KindOf(mode) + ")");
    return -1;
  }
  // A regular file never blocks; the flag goes so reads behave plainly.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::string& path, std::size_t max_bytes,
                                                         std::string* error) {
  const Descriptor file{OpenRegularFile(path, error)};
  if (file.fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) {
    SetError(error, std::string("cannot read it: ") + std::strerror(errno));
    return std::nullopt;
  }
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  const auto too_large = [&](const std::string& how) {
    SetError(error, how + " the " + std::to_string(max_bytes) + " bytes its format can hold");
    return std::nullopt;
  };
  if (size > max_bytes) return too_large("is " + std::to_string(size) + " bytes, more than");
  // Room for one byte more than allowed shows a file that grew meanwhile.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
  std::size_t done = 0;
  while (true) {
    // A 10-byte file gets 11 bytes of room: once 10 are read, the next read returns 0 and ends the
    // loop. Had it grown to fill all 11, a limit of 100 would let the buffer double to 22 and on
    // to at most 101; filling those proves the file is past the limit.
    if (done == bytes.size()) {
      if (bytes.size() > max_bytes) return too_large("grew while it was read, past");
      bytes.resize(std::min(max_bytes + 1, bytes.size() * 2));
    }
    const ssize_t n = ::read(file.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetError(error, std::string("cannot read it: ") + std::strerror(errno));
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace platform
