#include "platform/browser/browser_keys.h"

#include "pc/cp437.h"

namespace platform {
namespace {

struct NamedKey {
  std::string_view name;
  GuiKey key;
};

// The names KeyboardEvent.key gives keys that type no character. The
// keypad with Num Lock off already arrives as the movement keys.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", GuiKey::kEnter},
    {"Escape", GuiKey::kEscape},
    {"Backspace", GuiKey::kBackspace},
    {"Tab", GuiKey::kTab},
    {"ArrowUp", GuiKey::kUp},
    {"ArrowDown", GuiKey::kDown},
    {"ArrowLeft", GuiKey::kLeft},
    {"ArrowRight", GuiKey::kRight},
    {"Home", GuiKey::kHome},
    {"End", GuiKey::kEnd},
    {"PageUp", GuiKey::kPageUp},
    {"PageDown", GuiKey::kPageDown},
    {"Insert", GuiKey::kInsert},
    {"Delete", GuiKey::kDelete},
    {"Pause", GuiKey::kPause},
    {"Cancel", GuiKey::kCancel},
    {"F1", GuiKey::kF1},
    {"F2", GuiKey::kF2},
    {"F3", GuiKey::kF3},
    {"F4", GuiKey::kF4},
    {"F5", GuiKey::kF5},
    {"F6", GuiKey::kF6},
    {"F7", GuiKey::kF7},
    {"F8", GuiKey::kF8},
    {"F9", GuiKey::kF9},
    {"F10", GuiKey::kF10},
    {"F11", GuiKey::kF11},
};

GuiModifiers ModifiersOf(int modifiers) {
  // Num Lock never reaches the page as a state: the keypad's digits come as
  // characters and its movement keys by name.
  return GuiModifiers{(modifiers & kPageShift) != 0, (modifiers & kPageCtrl) != 0, (modifiers & kPageAlt) != 0,
                      (modifiers & kPageAltGraph) != 0, true};
}

}  // namespace

KeyPress TranslatePageKey(std::string_view key, int modifiers) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == key) return TranslateKeyDown(named.key, ModifiersOf(modifiers));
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
      return TranslateKeyDown(LetterKey(static_cast<int>(lower - U'a')), ModifiersOf(modifiers));
    }
    return {};
  }
  KeyPress press;
  for (const char byte : TranslateText(key)) {
    if (press.count < static_cast<int>(press.bytes.size()))
      press.bytes[press.count++] = static_cast<std::uint8_t>(byte);
  }
  return press;
}

}  // namespace platform
