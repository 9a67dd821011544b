// The one write to a descriptor: every byte goes out through signals that
// interrupt it and a reader that takes them slowly, and a descriptor that
// cannot take them is reported.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/write_fully.h"

namespace platform {
namespace {

void Ignore(int) {}

TEST(WriteFully, SignalsThatInterruptTheWriteLoseNothing) {
  // A handler without SA_RESTART makes a blocked write() fail with EINTR.
  struct sigaction interrupt {};
  interrupt.sa_handler = Ignore;
  sigemptyset(&interrupt.sa_mask);
  struct sigaction saved {};
  ASSERT_EQ(::sigaction(SIGUSR1, &interrupt, &saved), 0);

  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  // Many times what the pipe holds, so the writer blocks again and again.
  std::string text(1 << 20, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  bool written = false;
  std::thread writer([&] {
    written = WriteFully(pipe_fds[1], text.data(), text.size());
    ::close(pipe_fds[1]);
  });
  std::string received;
  char chunk[4096];
  for (;;) {
    ::pthread_kill(writer.native_handle(), SIGUSR1);
    const ssize_t n = ::read(pipe_fds[0], chunk, sizeof chunk);
    if (n == 0) break;
    if (n > 0) received.append(chunk, static_cast<std::size_t>(n));
  }
  writer.join();
  ::close(pipe_fds[0]);
  ::sigaction(SIGUSR1, &saved, nullptr);
  EXPECT_TRUE(written);
  EXPECT_EQ(received.size(), text.size());
  EXPECT_TRUE(received == text) << "the bytes arrive in order";
}

TEST(WriteFully, ADescriptorThatTakesNothingIsReported) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  ::close(pipe_fds[0]);
  // Writing to a pipe without a reader raises SIGPIPE; ignored, it is EPIPE.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction saved {};
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &saved), 0);
  EXPECT_FALSE(WriteFully(pipe_fds[1], "x", 1)) << "a pipe with no reader";
  ::sigaction(SIGPIPE, &saved, nullptr);
  ::close(pipe_fds[1]);
  EXPECT_FALSE(WriteFully(pipe_fds[1], "x", 1)) << "a closed descriptor";
}

}  // namespace
}  // namespace platform
