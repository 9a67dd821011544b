// The escape sequences the displays and the page writer build, written once:
// CSI (ESC [) controls and SGR renditions as ANSI terminals and the PC's
// ANSI.SYS read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

inline constexpr std::string_view kCsi = "\x1b[";
// Default rendition, cursor home, whole screen erased.
inline constexpr std::string_view kResetHomeClear = "\x1b[0m\x1b[H\x1b[2J";
inline constexpr std::string_view kEraseToLineEnd = "\x1b[K";
inline constexpr std::string_view kSgrReset = "\x1b[0m";

// CSI n <final>, with n left out where 1 is the default.
inline std::string CsiCount(int n, char final_byte) {
  std::string s(kCsi);
  if (n != 1) s += std::to_string(n);
  s += final_byte;
  return s;
}

// CSI row ; column H (1-based), in its shortest form: a row or column of 1
// is the default and goes unsaid.
inline std::string CursorTo(int row, int column) {
  std::string s(kCsi);
  if (row != 1) s += std::to_string(row);
  if (column != 1) s += ";" + std::to_string(column);
  s += 'H';
  return s;
}

// The lengths of CsiCount(n, f) and CursorTo(row, column), without making
// them: the terminal presenter weighs several moves for every jump.
constexpr std::size_t DecimalDigits(int n) {
  std::size_t digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}
constexpr std::size_t CsiCountLength(int n) { return kCsi.size() + (n != 1 ? DecimalDigits(n) : 0) + 1; }
constexpr std::size_t CursorToLength(int row, int column) {
  return kCsi.size() + (row != 1 ? DecimalDigits(row) : 0) + (column != 1 ? 1 + DecimalDigits(column) : 0) + 1;
}

// SGR with these parameters ("1;33"): ESC [ ... m.
inline std::string Sgr(std::string_view parameters) {
  std::string s(kCsi);
  s += parameters;
  s += 'm';
  return s;
}

// The SGR parameters of a 24-bit colour (0xRRGGBB): 38;2;r;g;b for the
// foreground, 48;2;r;g;b for the background.
inline std::string RgbParameters(bool foreground, std::uint32_t rgb) {
  return std::string(foreground ? "38;2;" : "48;2;") + std::to_string((rgb >> 16) & 0xFF) + ";" +
         std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF);
}

}  // namespace pc
