// The terminal display on a pseudo-terminal too small for the screen: while
// the notice hides it, keys typed would act on a screen nobody sees, so
// they are dropped, all but Ctrl-C; once the terminal is large enough keys
// count again.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

#include "pc/text_mode.h"
#include "platform/terminal/terminal_console.h"

namespace platform {
namespace {

constexpr auto kPatience = std::chrono::seconds(20);

// Everything the display wrote so far, read without blocking.
std::string Drain(int master) {
  std::string got;
  char buffer[4096];
  pollfd ready = {master, POLLIN, 0};
  while (::poll(&ready, 1, 0) > 0) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// Polls as the magazine's loops do until a key waits, or the deadline.
bool KeyArrives(Console& console) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (console.KeyWaiting()) return true;
  }
  return false;
}

void Resize(int master, unsigned short columns, unsigned short rows) {
  winsize size{};
  size.ws_col = columns;
  size.ws_row = rows;
  ::ioctl(master, TIOCSWINSZ, &size);
  // The pty is not this process's controlling terminal: say it ourselves.
  ::raise(SIGWINCH);
}

TEST(TerminalNotice, KeysTypedWhileTheNoticeShowsAreDroppedButCtrlC) {
  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_col = 60;
  size.ws_row = 20;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
  std::string error;
  auto console = OpenTerminalConsole(slave, slave, &error);
  ASSERT_TRUE(console) << error;
  std::array<std::uint8_t, pc::kTextBytes> cells{};
  console->AttachText(pc::TextMemory(cells));
  console->KeyWaiting();
  ASSERT_NE(Drain(master).find("at least 80 columns"), std::string::npos);

  // Right, Enter, a letter and an extended key whose scan code is 3
  // (Ctrl-2), then Ctrl-C: only Ctrl-C is left to read.
  const std::string blind = "\x1b[C\rq\x1b[1;5D";
  ASSERT_EQ(::write(master, blind.data(), blind.size()), static_cast<ssize_t>(blind.size()));
  ASSERT_EQ(::write(master, "\x03", 1), 1);
  ASSERT_TRUE(KeyArrives(*console));
  EXPECT_EQ(console->ReadKey(), 3);
  EXPECT_FALSE(console->KeyWaiting()) << "a key typed under the notice was kept";

  // Large enough: the screen comes back and keys count again.
  Resize(master, 80, 25);
  console->KeyWaiting();
  EXPECT_EQ(Drain(master).find("at least 80 columns"), std::string::npos);
  ASSERT_EQ(::write(master, "c\r", 2), 2);
  ASSERT_TRUE(KeyArrives(*console));
  EXPECT_EQ(console->ReadKey(), 'c');
  ASSERT_TRUE(KeyArrives(*console));
  EXPECT_EQ(console->ReadKey(), 13);
  console->Shutdown();
  ::close(slave);
  ::close(master);
}

}  // namespace
}  // namespace platform
