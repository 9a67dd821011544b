// The oracle for the key decoders, written apart from them: for each PC key
// the bytes it gives and the ways a terminal or a key script writes it. A
// target builds input from these and the decoder must give back exactly
// the keys that were encoded.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

struct KeyForms {
  std::string_view script;  // the PC_KEYS name, empty where none
  std::uint8_t first;
  std::uint8_t second;  // the scan code when first is 0
  // What terminals send for it (xterm, VTE, rxvt, screen, the Linux console).
  std::array<std::string_view, 6> terminal;
};

inline constexpr KeyForms kKeyForms[] = {
    {"Up", 0, 72, {"\x1b[A", "\x1bOA", "\x1b[1;2A", "\x1b[1;5A", "\x1bOa", "\x1b[a"}},
    {"Down", 0, 80, {"\x1b[B", "\x1bOB", "\x1b[1;3B", "\x1b[1;5B", "\x1bOb", "\x1b[b"}},
    {"Right", 0, 77, {"\x1b[C", "\x1bOC", "\x1b[1;5C", "\x1b[1;2C", "\x1bOc", "\x1b[c"}},
    {"Left", 0, 75, {"\x1b[D", "\x1bOD", "\x1b[1;5D", "\x1bO5D", "\x1bOd", "\x1b[d"}},
    {"Home", 0, 71, {"\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~", "\x1b[7^", "\x1b[1;5H"}},
    {"End", 0, 79, {"\x1b[F", "\x1bOF", "\x1b[4~", "\x1b[8~", "\x1b[8^", "\x1b[1;2F"}},
    {"PgUp", 0, 73, {"\x1b[5~", "\x1b[5;5~", "\x1b[5^", "\x1b[5;2~", "\x1b[5~", "\x1b[5;3~"}},
    {"PgDn", 0, 81, {"\x1b[6~", "\x1b[6;5~", "\x1b[6^", "\x1b[6;2~", "\x1b[6~", "\x1b[6;3~"}},
    {"", 0, 82, {"\x1b[2~", "\x1b[2~", "\x1b[2~", "\x1b[2~", "\x1b[2~", "\x1b[2~"}},  // Insert
    {"", 0, 83, {"\x1b[3~", "\x1b[3~", "\x1b[3~", "\x1b[3~", "\x1b[3~", "\x1b[3~"}},  // Delete
    {"Enter", 13, 0, {"\r", "\n", "\r", "\n", "\r", "\n"}},
    {"Esc", 27, 0, {"\x1b", "\x1b", "\x1b", "\x1b", "\x1b", "\x1b"}},
    {"Ctrl-C", 3, 0, {"\x03", "\x03", "\x03", "\x03", "\x03", "\x03"}},
    {"", 8, 0, {"\x7f", "\x08", "\x7f", "\x08", "\x7f", "\x08"}},                             // Backspace
    {"", 0x82, 0, {"\xc3\xa9", "\xc3\xa9", "\xc3\xa9", "\xc3\xa9", "\xc3\xa9", "\xc3\xa9"}},  // é
    {"",
     0xDB,
     0,
     {"\xe2\x96\x88", "\xe2\x96\x88", "\xe2\x96\x88", "\xe2\x96\x88", "\xe2\x96\x88", "\xe2\x96\x88"}},  // █
};

inline constexpr std::size_t kKeyFormCount = sizeof kKeyForms / sizeof kKeyForms[0];

inline void AppendKey(const KeyForms& key, std::vector<std::uint8_t>& keys) {
  keys.push_back(key.first);
  if (key.first == 0) keys.push_back(key.second);
}

}  // namespace fuzz
