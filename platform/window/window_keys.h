// Keys pressed in the window, turned into the bytes a PC keyboard gives
// through DOS: characters as their code page 437 code, keys without a
// character as 0 and the scan code. Characters come from the window's
// text input (so Shift and the keyboard layout apply); the key presses
// give Enter, Esc, the movement keys and Ctrl combinations.
#pragma once

#include <SDL_keycode.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class WindowCommand { kNone, kToggleFullScreen };

struct KeyPress {
  std::array<std::uint8_t, 2> bytes{};
  int count = 0;
  WindowCommand command = WindowCommand::kNone;
};

// A key going down. Keys that type a character give nothing here (their
// text input event carries it), except with Ctrl: Ctrl-A..Ctrl-Z give
// 1..26, so Ctrl-C is 3. Ctrl-Break (the Pause key) is swallowed. F11 and
// Alt+Enter switch full screen instead of giving a key.
KeyPress TranslateKeyDown(SDL_Keycode key, std::uint16_t modifiers);

// Typed text (UTF-8) as key bytes: each character the code page has gives
// its code; others and control characters give nothing.
std::string TranslateText(std::string_view utf8);

}  // namespace platform
