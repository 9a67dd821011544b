// Counts the bytes a program sends to an X server: a relay process that
// takes connections on a display number of its own and passes every byte
// on to the real server's socket, counting each way.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace bench_x11 {

struct ByteCounter {
  pid_t pid = -1;
  std::string display;  // ":N", for the program to connect to
  // Shared with the relay, which adds to them as bytes pass.
  std::atomic<std::uint64_t>* to_server = nullptr;
  std::atomic<std::uint64_t>* from_server = nullptr;
};

// Starts the relay in front of the server at server_display (":N").
// False, with the reason in error, when it cannot.
bool StartByteCounter(ByteCounter& counter, const std::string& server_display, std::string* error);
void StopByteCounter(ByteCounter& counter);

}  // namespace bench_x11
