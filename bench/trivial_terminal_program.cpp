// The peer for the programs' memory in a terminal: the least a C++ program
// can do to show an 80x25 screen there. It puts the terminal in raw mode,
// draws every cell once in colour, waits for a key and gives the terminal
// back. Whatever the reader's peak memory has beyond this one's is the
// reader's own cost.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <string>

int main() {
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return 1;
  termios raw = saved;
  ::cfmakeraw(&raw);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  std::string screen = "\x1b[?7l\x1b[H\x1b[2J";
  for (int row = 0; row < 25; ++row) {
    screen += "\x1b[" + std::to_string(row + 1) + "H\x1b[" + std::to_string(30 + row % 8) + ";44m";
    for (int column = 0; column < 80; ++column) screen += static_cast<char>('A' + (row + column) % 26);
  }
  screen += "\x1b[0m";
  for (std::size_t done = 0; done < screen.size();) {
    const ssize_t n = ::write(STDOUT_FILENO, screen.data() + done, screen.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  pollfd in{STDIN_FILENO, POLLIN, 0};
  char key = 0;
  if (::poll(&in, 1, -1) > 0) {
    [[maybe_unused]] const ssize_t n = ::read(STDIN_FILENO, &key, 1);
  }
  const char restore[] = "\x1b[?7h\x1b[26H\r\n";
  [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, restore, sizeof restore - 1);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return 0;
}
