/*
 * Repeats write() until every byte is out, waiting in poll() while the descriptor is full, and
 * gives up at the deadline or on a hard error.
 */
#include "platform/write_fully.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "platform/wait_clock.h"

namespace platform {
namespace {

long long NowMs() { return static_cast<long long>(MonotonicNs() / kNsPerMs); }

}  // namespace

bool WriteFully(int fd, const char* data, std::size_t length, int deadline_ms) {
  // Restored at the end, so a signal handler calling this leaves the interrupted code's errno
  // alone.
  const int saved_errno = errno;
  const long long deadline = NowMs() + deadline_ms;
  bool ok = true;
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n > 0) {
      data += n;
      length -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Measured anew each round: with 1500 of 2000 ms gone, poll() gets 500.
      const long long left = deadline - NowMs();
      if (left <= 0) {
        ok = false;
        break;
      }
      pollfd out = {fd, POLLOUT, 0};
      const int ready = ::poll(&out, 1, static_cast<int>(left));
      if (ready < 0 && errno != EINTR) {
        ok = false;
        break;
      }
      if (ready > 0 && (out.revents & (POLLERR | POLLHUP | POLLNVAL))) {
        ok = false;
        break;
      }
      // A poll() that timed out or was interrupted also tries write() again.
      continue;
    }
    ok = false;  // EIO, a hangup, a write of nothing
    break;
  }
  errno = saved_errno;
  return ok;
}

}  // namespace platform
