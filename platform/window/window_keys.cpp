#include "platform/window/window_keys.h"

#include <SDL_keyboard.h>

#include "pc/cp437.h"
#include "platform/headless/key_script.h"

namespace platform {
namespace {

constexpr std::uint8_t kKeyBackspace = 8;
constexpr std::uint8_t kKeyTab = 9;
constexpr std::uint8_t kScanInsert = 82;
constexpr std::uint8_t kScanDelete = 83;
constexpr std::uint8_t kScanF1 = 59;
constexpr int kFunctionKeys = 10;  // F1-F10 have DOS scan codes 59-68

struct ExtendedKey {
  SDL_Keycode key;
  std::uint8_t scan;
};

constexpr ExtendedKey kMovementKeys[] = {
    {SDLK_UP, static_cast<std::uint8_t>(ScanCode::kUp)},
    {SDLK_DOWN, static_cast<std::uint8_t>(ScanCode::kDown)},
    {SDLK_LEFT, static_cast<std::uint8_t>(ScanCode::kLeft)},
    {SDLK_RIGHT, static_cast<std::uint8_t>(ScanCode::kRight)},
    {SDLK_HOME, static_cast<std::uint8_t>(ScanCode::kHome)},
    {SDLK_END, static_cast<std::uint8_t>(ScanCode::kEnd)},
    {SDLK_PAGEUP, static_cast<std::uint8_t>(ScanCode::kPgUp)},
    {SDLK_PAGEDOWN, static_cast<std::uint8_t>(ScanCode::kPgDn)},
    {SDLK_INSERT, kScanInsert},
    {SDLK_DELETE, kScanDelete},
};

// With Num Lock off the keypad is the PC's second set of movement keys.
constexpr ExtendedKey kKeypadKeys[] = {
    {SDLK_KP_8, static_cast<std::uint8_t>(ScanCode::kUp)},
    {SDLK_KP_2, static_cast<std::uint8_t>(ScanCode::kDown)},
    {SDLK_KP_4, static_cast<std::uint8_t>(ScanCode::kLeft)},
    {SDLK_KP_6, static_cast<std::uint8_t>(ScanCode::kRight)},
    {SDLK_KP_7, static_cast<std::uint8_t>(ScanCode::kHome)},
    {SDLK_KP_1, static_cast<std::uint8_t>(ScanCode::kEnd)},
    {SDLK_KP_9, static_cast<std::uint8_t>(ScanCode::kPgUp)},
    {SDLK_KP_3, static_cast<std::uint8_t>(ScanCode::kPgDn)},
    {SDLK_KP_0, kScanInsert},
    {SDLK_KP_PERIOD, kScanDelete},
};

KeyPress Byte(std::uint8_t byte) { return {{byte, 0}, 1, WindowCommand::kNone}; }
KeyPress Extended(std::uint8_t scan) { return {{0, scan}, 2, WindowCommand::kNone}; }
KeyPress Command(WindowCommand command) { return {{}, 0, command}; }

}  // namespace

KeyPress TranslateKeyDown(SDL_Keycode key, std::uint16_t modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt_gr = (modifiers & KMOD_MODE) != 0;
  if (key == SDLK_F11) return Command(WindowCommand::kToggleFullScreen);
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
    return alt ? Command(WindowCommand::kToggleFullScreen) : Byte(kKeyEnter);
  }
  if (key == SDLK_ESCAPE) return Byte(kKeyEsc);
  if (key == SDLK_BACKSPACE) return Byte(kKeyBackspace);
  if (key == SDLK_TAB) return Byte(kKeyTab);
  // Ctrl-Break: DOS swallows it, and so do we.
  if (key == SDLK_PAUSE || key == SDLK_CANCEL) return {};
  for (const ExtendedKey& entry : kMovementKeys) {
    if (entry.key == key) return Extended(entry.scan);
  }
  if ((modifiers & KMOD_NUM) == 0) {
    for (const ExtendedKey& entry : kKeypadKeys) {
      if (entry.key == key) return Extended(entry.scan);
    }
  }
  if (key >= SDLK_F1 && key < SDLK_F1 + kFunctionKeys) {
    return Extended(static_cast<std::uint8_t>(kScanF1 + (key - SDLK_F1)));
  }
  // Ctrl with a letter is the matching control byte. Ctrl together with
  // Alt is AltGr on many keyboards, which types characters instead.
  if (ctrl && !alt && !alt_gr && key >= SDLK_a && key <= SDLK_z) {
    return Byte(static_cast<std::uint8_t>(key - SDLK_a + 1));
  }
  return {};
}

std::string TranslateText(std::string_view utf8) {
  std::string bytes;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> ch = pc::DecodeUtf8(utf8, pos);
    if (!ch) {
      ++pos;  // a broken sequence types nothing
      continue;
    }
    if (*ch < U' ' || *ch == 0x7F) continue;
    if (const auto code = pc::UnicodeToCp437(*ch)) bytes += static_cast<char>(*code);
  }
  return bytes;
}

}  // namespace platform
