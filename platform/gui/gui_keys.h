// Keys pressed in a graphical host (the window, the web page), turned into
// the bytes a PC keyboard gives through DOS: characters as their code page
// 437 code, keys without a character as 0 and the scan code. Characters
// come from the host's text input (so Shift and the keyboard layout
// apply); the key presses give Enter, Esc, the movement keys and Ctrl
// combinations. Each host names its keys in these terms.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The keys that type no character, and the letters (for Ctrl), as the
// hosts tell them apart. kOther is any key the PC has no use for.
enum class GuiKey : std::uint8_t {
  kOther,
  kEnter,
  kKeypadEnter,
  kEscape,
  kBackspace,
  kTab,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kPause,
  kCancel,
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
  // The keypad's keys that move with Num Lock off.
  kKeypad0,
  kKeypad1,
  kKeypad2,
  kKeypad3,
  kKeypad4,
  kKeypad5,
  kKeypad6,
  kKeypad7,
  kKeypad8,
  kKeypad9,
  kKeypadPeriod,
  // A to Z in order, from LetterKey.
  kLetterA,
  kLetterZ = kLetterA + 25,
};

// The letter key index places after A (0 for A, 25 for Z).
constexpr GuiKey LetterKey(int index) { return static_cast<GuiKey>(static_cast<int>(GuiKey::kLetterA) + index); }

struct GuiModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool alt_graph = false;
  bool num_lock = false;
};

enum class KeyCommand { kNone, kToggleFullScreen };

struct KeyPress {
  std::array<std::uint8_t, 2> bytes{};
  int count = 0;
  KeyCommand command = KeyCommand::kNone;
};

// A key going down. Keys that type a character give nothing here (their
// text input carries it), except with Ctrl: Ctrl-A..Ctrl-Z give 1..26, so
// Ctrl-C is 3. Ctrl-Break (the Pause key) is swallowed. F11 and Alt+Enter
// switch full screen instead of giving a key.
KeyPress TranslateKeyDown(GuiKey key, GuiModifiers modifiers);

// Typed text (UTF-8) as key bytes: each character the code page has gives
// its code; others and control characters give nothing.
std::string TranslateText(std::string_view utf8);

}  // namespace platform
