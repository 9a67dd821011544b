#include "platform/browser/browser_keys.h"

#include <SDL_keyboard.h>

#include "pc/cp437.h"

namespace platform {
namespace {

struct NamedKey {
  std::string_view name;
  SDL_Keycode key;
};

// The names KeyboardEvent.key gives keys that type no character. The
// keypad with Num Lock off already arrives as the movement keys.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", SDLK_RETURN},     {"Escape", SDLK_ESCAPE}, {"Backspace", SDLK_BACKSPACE}, {"Tab", SDLK_TAB},
    {"ArrowUp", SDLK_UP},       {"ArrowDown", SDLK_DOWN}, {"ArrowLeft", SDLK_LEFT},     {"ArrowRight", SDLK_RIGHT},
    {"Home", SDLK_HOME},        {"End", SDLK_END},       {"PageUp", SDLK_PAGEUP},       {"PageDown", SDLK_PAGEDOWN},
    {"Insert", SDLK_INSERT},    {"Delete", SDLK_DELETE}, {"Pause", SDLK_PAUSE},         {"Cancel", SDLK_CANCEL},
    {"F1", SDLK_F1},            {"F2", SDLK_F2},         {"F3", SDLK_F3},               {"F4", SDLK_F4},
    {"F5", SDLK_F5},            {"F6", SDLK_F6},         {"F7", SDLK_F7},               {"F8", SDLK_F8},
    {"F9", SDLK_F9},            {"F10", SDLK_F10},       {"F11", SDLK_F11},
};

std::uint16_t WindowModifiers(int modifiers) {
  std::uint16_t mod = 0;
  if (modifiers & kPageShift) mod |= KMOD_SHIFT;
  if (modifiers & kPageCtrl) mod |= KMOD_CTRL;
  if (modifiers & kPageAlt) mod |= KMOD_ALT;
  if (modifiers & kPageAltGraph) mod |= KMOD_MODE;
  // Num Lock never reaches the page as a state: the keypad's digits come as
  // characters and its movement keys by name.
  return static_cast<std::uint16_t>(mod | KMOD_NUM);
}

}  // namespace

KeyPress TranslatePageKey(std::string_view key, int modifiers) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == key) return TranslateKeyDown(named.key, WindowModifiers(modifiers));
  }
  std::size_t pos = 0;
  const std::optional<char32_t> ch = pc::DecodeUtf8(key, pos);
  if (!ch || pos != key.size()) return {};
  const bool ctrl = (modifiers & kPageCtrl) != 0;
  const bool alt_graph = (modifiers & kPageAltGraph) != 0 || (ctrl && (modifiers & kPageAlt));
  if (ctrl && !alt_graph) {
    // Ctrl with a letter is a key press, not text: Ctrl-C is 3.
    const char32_t lower = (*ch >= U'A' && *ch <= U'Z') ? *ch - U'A' + U'a' : *ch;
    if (lower >= U'a' && lower <= U'z') {
      return TranslateKeyDown(static_cast<SDL_Keycode>(SDLK_a + (lower - U'a')), WindowModifiers(modifiers));
    }
    return {};
  }
  KeyPress press;
  for (const char byte : TranslateText(key)) {
    if (press.count < static_cast<int>(press.bytes.size())) press.bytes[press.count++] = static_cast<std::uint8_t>(byte);
  }
  return press;
}

}  // namespace platform
