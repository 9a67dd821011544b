// The terminal display on a pseudo-terminal whose output is non-blocking
// and stalled (nobody reads it): a write waits for room to a deadline, and
// one that cannot complete leaves the display knowing it, so the next
// present paints the whole screen again instead of trusting lost cells.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "pc/text_mode.h"
#include "platform/terminal/terminal_console.h"

namespace platform {
namespace {

// What the program side wrote, read on the terminal side until want shows
// (the pty hands output across in the background) or a generous deadline.
std::string ReadUntil(int master, std::string_view want) {
  std::string got;
  char buffer[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (got.find(want) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd ready = {master, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

TEST(TerminalStall, AWriteLostToAStalledTerminalMakesTheNextPresentRepaintWhole) {
  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 30;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  std::string error;
  auto console = OpenTerminalConsole(slave, slave, &error);
  ASSERT_TRUE(console) << error;
  // Non-blocking, as a parent process may leave it, and stalled by flow
  // control (as XOFF from the terminal stops it): the pty takes no byte
  // until output is resumed.
  ::fcntl(slave, F_SETFL, ::fcntl(slave, F_GETFL) | O_NONBLOCK);
  ASSERT_EQ(::tcflow(slave, TCOOFF), 0);

  std::array<std::uint8_t, pc::kTextBytes> cells{};
  for (std::size_t at = 0; at < cells.size(); at += 2) {
    cells[at] = static_cast<std::uint8_t>('A' + (at / 2) % 26);
    cells[at + 1] = 0x1E;
  }
  console->AttachText(pc::TextMemory(cells));
  console->KeyWaiting();  // the whole screen, which cannot get out
  ASSERT_EQ(::tcflow(slave, TCOON), 0);

  // One cell changes. A display that took the lost screen as shown would
  // send that cell alone; this one clears and paints everything.
  cells[0] = 'Z';
  console->KeyWaiting();
  const std::string repaint = ReadUntil(master, "ZBCDEFGHIJ");
  EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos) << "only " << repaint.size() << " bytes: " << repaint;
  EXPECT_NE(repaint.find("ZBCDEFGHIJ"), std::string::npos);
  console->Shutdown();
  ::close(slave);
  ::close(master);
}

}  // namespace
}  // namespace platform
