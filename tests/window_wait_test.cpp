// Where the window's waits end: a run of short waits keeps real time.
#include <gtest/gtest.h>

#include "platform/window_console.h"

namespace platform {
namespace {

constexpr std::uint64_t kMs = 1'000'000;

// A previous deadline of 0 counts from now. A recent one is built on instead, so work between
// steps does not add up: 1003 ms plus 3 ms gives 1006 ms, although that wait began at 1004.
TEST(WindowWait, WaitsFollowingEachOtherContinueFromTheLastEnd) {
  struct Case {
    const char* what;
    std::uint64_t previous_deadline;
    std::uint64_t now;
    std::uint32_t microseconds;
    std::uint64_t deadline;
  };
  // Deadlines are in nanoseconds and waits in microseconds, so 3000 adds 3 ms. The result may
  // already lie behind now, as 1012 does at 1013.
  const Case cases[] = {
      {"the first wait counts from now", 0, 1000 * kMs, 3000, 1003 * kMs},
      {"the next 3 ms step, 1 ms of work later, ends 3 ms after the last", 1003 * kMs, 1004 * kMs, 3000,
       1006 * kMs},
      {"a step begun late still ends on the beat", 1006 * kMs, 1008 * kMs, 3000, 1009 * kMs},
      {"a step begun after its beat returns at once", 1009 * kMs, 1013 * kMs, 3000, 1012 * kMs},
      {"after a long pause the count starts again", 1012 * kMs, 2000 * kMs, 3000, 2003 * kMs},
      {"a wait of nothing ends where the last did", 2003 * kMs, 2003 * kMs, 0, 2003 * kMs},
      {"the longest wait DelayMs can ask for", 0, 5 * kMs, 4'294'967'295u, 5 * kMs + 4'294'967'295'000ull},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextWaitDeadlineNs(c.previous_deadline, c.now, c.microseconds), c.deadline) << c.what;
  }
}

}  // namespace
}  // namespace platform
