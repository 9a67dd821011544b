#include "platform/wait_clock.h"

#include <errno.h>
#include <time.h>
#ifdef __linux__
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

// On Linux the clock is asked of the kernel directly. The C library's
// clock_gettime and clock_nanosleep lie in a stretch of its code that
// nothing else a terminal program calls lies in, and the kernel maps 16
// pages around the page a call first runs in: 64 kB more of every
// process's peak memory, for two calls a direct system call makes as
// well, a fraction of a microsecond slower, a few times a frame. Only
// where the C library's timespec is the one those system calls take: on
// a 32-bit system with a 64-bit time_t (Debian's armhf) it is not, and
// the wrappers call the kernel's 64-bit clocks instead.
#if defined(__linux__) && defined(__LP64__) && defined(SYS_clock_gettime) && defined(SYS_clock_nanosleep)
#define ZAVOVU_DIRECT_CLOCK 1
#endif

int ReadClock(timespec* now) {
#ifdef ZAVOVU_DIRECT_CLOCK
  return static_cast<int>(::syscall(SYS_clock_gettime, CLOCK_MONOTONIC, now));
#else
  return ::clock_gettime(CLOCK_MONOTONIC, now);
#endif
}

// 0, or -1 with errno set (EINTR when a signal came first).
int SleepUntil(const timespec* until) {
#ifdef ZAVOVU_DIRECT_CLOCK
  return static_cast<int>(::syscall(SYS_clock_nanosleep, CLOCK_MONOTONIC, TIMER_ABSTIME, until, nullptr));
#else
  const int error = ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, until, nullptr);
  if (error == 0) return 0;
  errno = error;
  return -1;
#endif
}

}  // namespace

std::uint64_t MonotonicNs() {
  timespec now{};
  ReadClock(&now);
  return static_cast<std::uint64_t>(now.tv_sec) * kNsPerSecond + static_cast<std::uint64_t>(now.tv_nsec);
}

void SleepUntilNs(std::uint64_t deadline_ns) {
  timespec until{};
  until.tv_sec = static_cast<time_t>(deadline_ns / kNsPerSecond);
  until.tv_nsec = static_cast<long>(deadline_ns % kNsPerSecond);
  while (SleepUntil(&until) != 0 && errno == EINTR) {
  }
}

std::uint64_t NextWaitDeadline(std::uint64_t previous_deadline_ns, std::uint64_t now_ns, std::uint64_t wait_ns) {
  // With a previous deadline of 100 ms and a wait of 10 ms, a start at 105 ends at 110, while a
  // start at 130 is past the 20 ms allowance and ends at 140.
  if (previous_deadline_ns != 0 && now_ns <= previous_deadline_ns + kWaitContinuationNs) {
    return previous_deadline_ns + wait_ns;
  }
  return now_ns + wait_ns;
}

}  // namespace platform
