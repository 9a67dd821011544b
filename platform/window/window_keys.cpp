/*
 * Turns key presses and typed text from the window into PC key bytes or a window command. Input
 * takes two paths: TranslateKeyDown handles named keys, keypad movement and Ctrl with a letter,
 * and returns an empty press for the rest, while TranslateText handles the characters that typing
 * produced. The split keeps a plain letter from being entered twice, since SDL can report it both
 * as a key press and as text.
 */
#include "platform/window/window_keys.h"

#include <SDL_keyboard.h>

#include "pc/cp437.h"
#include "pc/keys.h"

namespace platform {
namespace {

using pc::Key;

struct KeyOfWindow {
  SDL_Keycode window_key;
  Key key;
};

// F11 has no entry because TranslateKeyDown takes it for full screen before this table is
// searched.
constexpr KeyOfWindow kNamedWindowKeys[] = {
    {SDLK_ESCAPE, Key::kEsc},    {SDLK_BACKSPACE, Key::kBackspace},
    {SDLK_UP, Key::kUp},         {SDLK_DOWN, Key::kDown},
    {SDLK_LEFT, Key::kLeft},     {SDLK_RIGHT, Key::kRight},
    {SDLK_HOME, Key::kHome},     {SDLK_END, Key::kEnd},
    {SDLK_PAGEUP, Key::kPgUp},   {SDLK_PAGEDOWN, Key::kPgDn},
    {SDLK_INSERT, Key::kInsert}, {SDLK_DELETE, Key::kDelete},
    {SDLK_F1, Key::kF1},         {SDLK_F2, Key::kF2},
    {SDLK_F3, Key::kF3},         {SDLK_F4, Key::kF4},
    {SDLK_F5, Key::kF5},         {SDLK_F6, Key::kF6},
    {SDLK_F7, Key::kF7},         {SDLK_F8, Key::kF8},
    {SDLK_F9, Key::kF9},         {SDLK_F10, Key::kF10},
    {SDLK_F12, Key::kF12},
};

// With Num Lock off the keypad is the PC's second set of movement keys.
constexpr KeyOfWindow kKeypadKeys[] = {
    {SDLK_KP_8, Key::kUp},     {SDLK_KP_2, Key::kDown},        {SDLK_KP_4, Key::kLeft}, {SDLK_KP_6, Key::kRight},
    {SDLK_KP_7, Key::kHome},   {SDLK_KP_1, Key::kEnd},         {SDLK_KP_9, Key::kPgUp}, {SDLK_KP_3, Key::kPgDn},
    {SDLK_KP_0, Key::kInsert}, {SDLK_KP_PERIOD, Key::kDelete},
};

KeyPress Press(Key key) {
  const pc::KeyBytes bytes = pc::BytesOf(key);
  return {bytes.bytes, bytes.count, WindowCommand::kNone};
}
// A command carries no key bytes, so its count is 0 and nothing is typed along with it.
KeyPress Command(WindowCommand command) { return {{}, 0, command}; }

}  // namespace

KeyPress TranslateKeyDown(SDL_Keycode key, std::uint16_t modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt_gr = (modifiers & KMOD_MODE) != 0;
  if (key == SDLK_F11) return Command(WindowCommand::kToggleFullScreen);
  // This comes before the tables so that Alt can turn Enter, on the main keys or the keypad, into
  // the full screen command.
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
    return alt ? Command(WindowCommand::kToggleFullScreen) : Press(Key::kEnter);
  }
  if (key == SDLK_TAB) return Press((modifiers & KMOD_SHIFT) ? Key::kShiftTab : Key::kTab);
  // Ctrl-Break: DOS swallows it, and so do we.
  if (key == SDLK_PAUSE || key == SDLK_CANCEL) return {};
  for (const KeyOfWindow& entry : kNamedWindowKeys) {
    if (entry.window_key == key) return Press(entry.key);
  }
  // With Num Lock on, keypad digits match nothing here and are left to arrive as text.
  if ((modifiers & KMOD_NUM) == 0) {
    for (const KeyOfWindow& entry : kKeypadKeys) {
      if (entry.window_key == key) return Press(entry.key);
    }
  }
  // Ctrl with a letter is the matching control byte. Ctrl together with
  // Alt is AltGr on many keyboards, which types characters instead.
  if (ctrl && !alt && !alt_gr && key >= SDLK_a && key <= SDLK_z) {
    // The codes SDLK_a to SDLK_z follow one another, so Ctrl-A gives 1, Ctrl-C gives 3 and Ctrl-Z
    // gives 26.
    const auto control = static_cast<std::uint8_t>(key - SDLK_a + 1);
    return {{control, 0}, 1, WindowCommand::kNone};
  }
  return {};
}

std::string TranslateText(std::string_view utf8) {
  std::string bytes;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // The loop itself steps only over a byte that does not decode, so it relies on DecodeUtf8 to
    // move pos past each character it returns.
    const std::optional<char32_t> ch = pc::DecodeUtf8(utf8, pos);
    if (!ch) {
      ++pos;  // a broken sequence types nothing
      continue;
    }
    // Control characters are dropped here because keys such as Enter, Tab and Backspace already
    // give their bytes through TranslateKeyDown.
    if (*ch < U' ' || *ch == 0x7F) continue;
    // A character without a code in CP437 is left out, so the result can be shorter than the text
    // or empty.
    if (const auto code = pc::UnicodeToCp437(*ch)) bytes += static_cast<char>(*code);
  }
  return bytes;
}

}  // namespace platform
