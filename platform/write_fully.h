// Writing to a descriptor so that nothing is lost without notice: the one
// write every display, report and message goes through. A terminal opened
// non-blocking by someone else answers EAGAIN while it is stalled (flow
// control, a slow link); such a write waits in poll() for room, to a
// deadline, and reports whether every byte went out.
#pragma once

#include <cstddef>

namespace platform {

// How long a stalled terminal may hold one write before it counts as lost.
inline constexpr int kTerminalWriteDeadlineMs = 2000;

// Writes all length bytes of data to fd: interrupted and short writes are
// continued, EAGAIN waits for POLLOUT until deadline_ms have passed. False
// when the bytes could not all be written (the deadline, EIO, a hangup).
// Async-signal-safe (write, poll and clock_gettime only), so the signal
// handlers that give the terminal back use it too.
bool WriteFully(int fd, const char* data, std::size_t length, int deadline_ms = kTerminalWriteDeadlineMs);

}  // namespace platform
