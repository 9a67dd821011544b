#include "platform/wait_clock.h"

#include <errno.h>
#include <time.h>

namespace platform {

std::uint64_t MonotonicNs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * kNsPerSecond + static_cast<std::uint64_t>(now.tv_nsec);
}

void SleepUntilNs(std::uint64_t deadline_ns) {
  timespec until{};
  until.tv_sec = static_cast<time_t>(deadline_ns / kNsPerSecond);
  until.tv_nsec = static_cast<long>(deadline_ns % kNsPerSecond);
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

std::uint64_t NextWaitDeadline(std::uint64_t previous_deadline_ns, std::uint64_t now_ns, std::uint64_t wait_ns) {
  if (previous_deadline_ns != 0 && now_ns <= previous_deadline_ns + kWaitContinuationNs) {
    return previous_deadline_ns + wait_ns;
  }
  return now_ns + wait_ns;
}

}  // namespace platform
