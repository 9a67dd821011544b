// The terminal display on a pseudo-terminal whose output is non-blocking
// and stalled (nobody reads it): a write waits for room to a deadline, and
// one that cannot complete leaves the display knowing it, so the next
// present paints the whole screen again instead of trusting lost cells.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "pc/text_mode.h"
#include "platform/terminal/terminal_console.h"

namespace platform {
namespace {

// Everything the program side wrote that the terminal side has not read.
std::string Drain(int master) {
  std::string got;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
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
  // Non-blocking, as a parent process may leave it; then stall the pty by
  // filling its buffer until it takes no more.
  ::fcntl(slave, F_SETFL, ::fcntl(slave, F_GETFL) | O_NONBLOCK);
  // The pty moves output on to its other side in the background: it is
  // full once it has taken no more for a while.
  const std::string filler(1024, 'x');
  do {
    while (::write(slave, filler.data(), filler.size()) > 0) {
    }
    pollfd room = {slave, POLLOUT, 0};
    if (::poll(&room, 1, 300) <= 0) break;
  } while (true);

  std::array<std::uint8_t, pc::kTextBytes> cells{};
  for (std::size_t at = 0; at < cells.size(); at += 2) {
    cells[at] = static_cast<std::uint8_t>('A' + (at / 2) % 26);
    cells[at + 1] = 0x1E;
  }
  console->AttachText(pc::TextMemory(cells));
  console->KeyWaiting();  // the whole screen, which cannot get out
  Drain(master);

  // One cell changes. A display that took the lost screen as shown would
  // send that cell alone; this one clears and paints everything.
  cells[0] = 'Z';
  console->KeyWaiting();
  const std::string repaint = Drain(master);
  EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos) << "only " << repaint.size() << " bytes";
  EXPECT_NE(repaint.find("ZBCDEFGHIJ"), std::string::npos);
  console->Shutdown();
  ::close(slave);
  ::close(master);
}

}  // namespace
}  // namespace platform
