// Keys written as text for the headless display (the PC_KEYS setting):
// characters stand for themselves, {Enter}, {Esc}, {Up}, {Down}, {Left},
// {Right}, {Home}, {End}, {PgUp}, {PgDn} and {Ctrl-C} name keys, and {{ is
// a brace. The result is the PC key bytes, extended keys as 0 and a scan code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// PC scan codes of the keys without a character code.
enum class ScanCode : std::uint8_t {
  kHome = 71,
  kUp = 72,
  kPgUp = 73,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kPgDn = 81,
};

inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEsc = 27;
inline constexpr std::uint8_t kKeyCtrlC = 3;

struct KeyScriptError {
  std::size_t position = 0;
  std::string message;
};

// Parses a key script; on failure returns nothing and fills error.
std::optional<std::vector<std::uint8_t>> ParseKeyScript(std::string_view script, KeyScriptError* error = nullptr);

// "PC_KEYS: <what> at position <n>", the script's own text quoted safely.
std::string DescribeKeyScriptError(const KeyScriptError& error);

}  // namespace platform
