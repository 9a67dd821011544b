// The clock the displays pace their waits by: the monotonic clock in
// nanoseconds, sleeping to absolute deadlines, and where a wait ends.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::uint64_t kNsPerUs = 1'000;
inline constexpr std::uint64_t kNsPerMs = 1'000'000;
inline constexpr std::uint64_t kNsPerSecond = 1'000'000'000;

// A wait that starts within this time of the previous wait's deadline
// continues from that deadline, so a run of short waits keeps real time.
inline constexpr std::uint64_t kWaitContinuationNs = 20'000'000;

std::uint64_t MonotonicNs();
// Sleeps until the monotonic clock reaches the deadline, through signals.
void SleepUntilNs(std::uint64_t deadline_ns);

// When a wait of wait_ns that starts at now_ns should end, given the
// deadline the previous wait had (0 for none). Closely after the last wait
// (or still before its end, when the caller worked faster than the clock
// moves) it starts where that one ended: the time between waits is
// absorbed rather than added. After a longer gap it counts from now.
std::uint64_t NextWaitDeadline(std::uint64_t previous_deadline_ns, std::uint64_t now_ns, std::uint64_t wait_ns);

}  // namespace platform
