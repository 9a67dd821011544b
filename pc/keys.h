// The key bytes a PC program reads through DOS (INT 21h functions 07h and
// 0Bh): a key with a character code gives that code; a key without one
// gives 0 and then the BIOS scan code on the next read. Every display
// turns its own key events into these through one table, so the same key
// gives the same bytes in a terminal, a window and the browser.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pc {

inline constexpr std::uint8_t kKeyExtended = 0;  // a scan code follows
inline constexpr std::uint8_t kKeyCtrlC = 3;
inline constexpr std::uint8_t kKeyBackspace = 8;
inline constexpr std::uint8_t kKeyTab = 9;
inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEsc = 27;

// BIOS scan codes of the keys without a character code.
inline constexpr std::uint8_t kScanCtrl2 = 0x03;  // Ctrl-2 (Ctrl-@), the NUL key
inline constexpr std::uint8_t kScanShiftTab = 0x0F;
inline constexpr std::uint8_t kScanF1 = 0x3B;  // F1-F10 are 3Bh-44h
inline constexpr std::uint8_t kScanHome = 0x47;
inline constexpr std::uint8_t kScanUp = 0x48;
inline constexpr std::uint8_t kScanPgUp = 0x49;
inline constexpr std::uint8_t kScanLeft = 0x4B;
inline constexpr std::uint8_t kScanRight = 0x4D;
inline constexpr std::uint8_t kScanEnd = 0x4F;
inline constexpr std::uint8_t kScanDown = 0x50;
inline constexpr std::uint8_t kScanPgDn = 0x51;
inline constexpr std::uint8_t kScanInsert = 0x52;
inline constexpr std::uint8_t kScanDelete = 0x53;
inline constexpr std::uint8_t kScanF11 = 0x85;  // the enhanced keyboard's F11 and F12
inline constexpr std::uint8_t kScanF12 = 0x86;
// The enhanced keyboard's additions have scan codes from 85h on; INT 16h
// function 10h returns them, while the older function 00h drops them.
inline constexpr std::uint8_t kFirstEnhancedScan = 0x85;
inline constexpr int kFunctionKeys = 10;  // F1-F10 have consecutive codes

// The keys a display can name, whatever it calls them.
enum class Key : std::uint8_t {
  kEnter,
  kEsc,
  kBackspace,
  kTab,
  kShiftTab,
  kCtrlC,
  kCtrl2,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

// A key's bytes: one character code, or 0 and a scan code.
struct KeyBytes {
  std::array<std::uint8_t, 2> bytes{};
  std::uint8_t count = 0;

  std::span<const std::uint8_t> View() const& { return {bytes.data(), count}; }
  // A view of a temporary would dangle.
  std::span<const std::uint8_t> View() const&& = delete;
};

struct NamedKey {
  Key key;
  std::string_view name;  // as key scripts write it, in braces
  KeyBytes bytes;
};

inline constexpr KeyBytes Character(std::uint8_t code) { return {{code, 0}, 1}; }
inline constexpr KeyBytes Extended(std::uint8_t scan) { return {{kKeyExtended, scan}, 2}; }

// Every key, in the order of Key.
inline constexpr std::array<NamedKey, 29> kNamedKeys = {{
    {Key::kEnter, "Enter", Character(kKeyEnter)},
    {Key::kEsc, "Esc", Character(kKeyEsc)},
    {Key::kBackspace, "Backspace", Character(kKeyBackspace)},
    {Key::kTab, "Tab", Character(kKeyTab)},
    {Key::kShiftTab, "Shift-Tab", Extended(kScanShiftTab)},
    {Key::kCtrlC, "Ctrl-C", Character(kKeyCtrlC)},
    {Key::kCtrl2, "Ctrl-2", Extended(kScanCtrl2)},
    {Key::kUp, "Up", Extended(kScanUp)},
    {Key::kDown, "Down", Extended(kScanDown)},
    {Key::kLeft, "Left", Extended(kScanLeft)},
    {Key::kRight, "Right", Extended(kScanRight)},
    {Key::kHome, "Home", Extended(kScanHome)},
    {Key::kEnd, "End", Extended(kScanEnd)},
    {Key::kPgUp, "PgUp", Extended(kScanPgUp)},
    {Key::kPgDn, "PgDn", Extended(kScanPgDn)},
    {Key::kInsert, "Insert", Extended(kScanInsert)},
    {Key::kDelete, "Delete", Extended(kScanDelete)},
    {Key::kF1, "F1", Extended(kScanF1 + 0)},
    {Key::kF2, "F2", Extended(kScanF1 + 1)},
    {Key::kF3, "F3", Extended(kScanF1 + 2)},
    {Key::kF4, "F4", Extended(kScanF1 + 3)},
    {Key::kF5, "F5", Extended(kScanF1 + 4)},
    {Key::kF6, "F6", Extended(kScanF1 + 5)},
    {Key::kF7, "F7", Extended(kScanF1 + 6)},
    {Key::kF8, "F8", Extended(kScanF1 + 7)},
    {Key::kF9, "F9", Extended(kScanF1 + 8)},
    {Key::kF10, "F10", Extended(kScanF1 + 9)},
    {Key::kF11, "F11", Extended(kScanF11)},
    {Key::kF12, "F12", Extended(kScanF12)},
}};

static_assert(
    [] {
      for (std::size_t i = 0; i < kNamedKeys.size(); ++i) {
        if (static_cast<std::size_t>(kNamedKeys[i].key) != i) return false;
      }
      return true;
    }(),
    "kNamedKeys follows the order of Key");

inline constexpr const KeyBytes& BytesOf(Key key) { return kNamedKeys[static_cast<std::size_t>(key)].bytes; }

// F1 + n for n in 0..11.
inline constexpr Key FunctionKey(int n) { return static_cast<Key>(static_cast<int>(Key::kF1) + n); }

inline std::optional<Key> KeyNamed(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  return std::nullopt;
}

// Whether a scan code is one a display gives after a 0.
inline constexpr bool IsKnownScanCode(std::uint8_t scan) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.bytes.count == 2 && named.bytes.bytes[1] == scan) return true;
  }
  return false;
}

}  // namespace pc
