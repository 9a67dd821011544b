// Where the displays' waits end: a run of short waits keeps real time.
#include "platform/wait_clock.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace platform {
namespace {

// One millisecond in nanoseconds, the unit of all the times passed to NextWaitDeadline.
constexpr std::uint64_t kMs = 1'000'000;

TEST(WaitClock, DeadlineContinuesFromTheLastWhenWaitsFollowClosely) {
  struct Case {
    const char* name;
    std::uint64_t previous, now, wait, deadline;
  };
  // A previous deadline of 0 means there was none. A close follower gets previous + wait even when
  // that has passed: at 1010 ms the answer is 1003 ms, so the wait ends at once and the lost time
  // is caught up. A gap of 500 ms starts again from now.
  const Case cases[] = {
      {"first wait", 0, 1000 * kMs, 3 * kMs, 1003 * kMs},
      {"right after the last", 1000 * kMs, 1000 * kMs + 200'000, 3 * kMs, 1003 * kMs},
      {"a little later", 1000 * kMs, 1010 * kMs, 3 * kMs, 1003 * kMs},
      {"long after the last", 1000 * kMs, 1500 * kMs, 3 * kMs, 1503 * kMs},
      {"zero wait closely after", 1000 * kMs, 1001 * kMs, 0, 1000 * kMs},
  };
  for (const Case& c : cases) EXPECT_EQ(NextWaitDeadline(c.previous, c.now, c.wait), c.deadline) << c.name;
}

TEST(WaitClock, ARunOfShortWaitsKeepsRealTime) {
  // 1,000 waits of 3 ms with 0.1 ms of drawing before each: relative
  // sleeps would take 3.1 s; absolute deadlines take 3 s.
  std::uint64_t now = 5000 * kMs;
  const std::uint64_t start = now;
  std::uint64_t deadline = 0;
  for (int i = 0; i < 1000; ++i) {
    now += kMs / 10;
    deadline = NextWaitDeadline(deadline, now, 3 * kMs);
    // The clock must not run backwards when a deadline has already passed.
    now = std::max(now, deadline);
  }
  // The extra 0.1 ms is the drawing before the first wait, which has no earlier deadline to
  // continue from. Later drawing is absorbed by the waits.
  EXPECT_EQ(now - start, 3000 * kMs + kMs / 10);
}

TEST(WaitClock, StepsOfADelayLoopEndOnTheBeat) {
  struct Case {
    const char* what;
    std::uint64_t previous_deadline;
    std::uint64_t now;
    std::uint32_t microseconds;
    std::uint64_t deadline;
  };
  const Case cases[] = {
      {"the first wait counts from now", 0, 1000 * kMs, 3000, 1003 * kMs},
      {"the next 3 ms step, 1 ms of work later, ends 3 ms after the last", 1003 * kMs, 1004 * kMs, 3000, 1006 * kMs},
      {"a step begun late still ends on the beat", 1006 * kMs, 1008 * kMs, 3000, 1009 * kMs},
      {"a step begun after its beat returns at once", 1009 * kMs, 1013 * kMs, 3000, 1012 * kMs},
      {"after a long pause the count starts again", 1012 * kMs, 2000 * kMs, 3000, 2003 * kMs},
      {"a wait of nothing ends where the last did", 2003 * kMs, 2003 * kMs, 0, 2003 * kMs},
      {"the longest wait DelayMs can ask for", 0, 5 * kMs, 4'294'967'295u, 5 * kMs + 4'294'967'295'000ull},
  };
  for (const Case& c : cases) {
    // The value is widened to 64 bits before the multiplication, since the longest wait times 1000
    // does not fit in 32.
    EXPECT_EQ(NextWaitDeadline(c.previous_deadline, c.now, std::uint64_t{c.microseconds} * 1000), c.deadline) << c.what;
  }
}

}  // namespace
}  // namespace platform
