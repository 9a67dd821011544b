/*
 * Turns key events and typed text from a graphical host into PC key bytes, along two paths that
 * share no state. A key going down is matched in a fixed order: full-screen commands, Enter, Tab
 * and the swallowed break keys first, then the named and keypad tables, and Ctrl with a letter
 * last. Characters go by the other path, from UTF-8 to code page 437, so a plain letter yields
 * nothing as a key press.
 */
#include "platform/gui/gui_keys.h"

#include "pc/cp437.h"
#include "pc/keys.h"

namespace platform {
namespace {

using pc::Key;

struct KeyOfGui {
  GuiKey gui_key;
  Key key;
};

constexpr KeyOfGui kNamedGuiKeys[] = {
    {GuiKey::kEscape, Key::kEsc},    {GuiKey::kBackspace, Key::kBackspace},
    {GuiKey::kUp, Key::kUp},         {GuiKey::kDown, Key::kDown},
    {GuiKey::kLeft, Key::kLeft},     {GuiKey::kRight, Key::kRight},
    {GuiKey::kHome, Key::kHome},     {GuiKey::kEnd, Key::kEnd},
    {GuiKey::kPageUp, Key::kPgUp},   {GuiKey::kPageDown, Key::kPgDn},
    {GuiKey::kInsert, Key::kInsert}, {GuiKey::kDelete, Key::kDelete},
    {GuiKey::kF1, Key::kF1},         {GuiKey::kF2, Key::kF2},
    {GuiKey::kF3, Key::kF3},         {GuiKey::kF4, Key::kF4},
    {GuiKey::kF5, Key::kF5},         {GuiKey::kF6, Key::kF6},
    {GuiKey::kF7, Key::kF7},         {GuiKey::kF8, Key::kF8},
    {GuiKey::kF9, Key::kF9},         {GuiKey::kF10, Key::kF10},
    {GuiKey::kF12, Key::kF12},
};

// With Num Lock off the keypad is the PC's second set of movement keys.
constexpr KeyOfGui kKeypadKeys[] = {
    {GuiKey::kKeypad8, Key::kUp},          {GuiKey::kKeypad2, Key::kDown}, {GuiKey::kKeypad4, Key::kLeft},
    {GuiKey::kKeypad6, Key::kRight},       {GuiKey::kKeypad7, Key::kHome}, {GuiKey::kKeypad1, Key::kEnd},
    {GuiKey::kKeypad9, Key::kPgUp},        {GuiKey::kKeypad3, Key::kPgDn}, {GuiKey::kKeypad0, Key::kInsert},
    {GuiKey::kKeypadPeriod, Key::kDelete},
};

KeyPress Press(Key key) {
  const pc::KeyBytes bytes = pc::BytesOf(key);
  return {bytes.bytes, bytes.count, KeyCommand::kNone};
}
// A command carries no bytes, so a caller has to look at the command before it takes a count of 0
// for "nothing pressed".
KeyPress Command(KeyCommand command) { return {{}, 0, command}; }

}  // namespace

KeyPress TranslateKeyDown(GuiKey key, GuiModifiers modifiers) {
  if (key == GuiKey::kF11) return Command(KeyCommand::kToggleFullScreen);
  if (key == GuiKey::kEnter || key == GuiKey::kKeypadEnter) {
    return modifiers.alt ? Command(KeyCommand::kToggleFullScreen) : Press(Key::kEnter);
  }
  if (key == GuiKey::kTab) return Press(modifiers.shift ? Key::kShiftTab : Key::kTab);
  // Ctrl-Break: DOS swallows it, and so do we.
  if (key == GuiKey::kPause || key == GuiKey::kCancel) return {};
  // Modifiers play no part in this table: Ctrl+Left gives the same bytes as Left.
  for (const KeyOfGui& entry : kNamedGuiKeys) {
    if (entry.gui_key == key) return Press(entry.key);
  }
  // With Num Lock on, a keypad digit falls through to the empty result; its character comes as
  // text.
  if (!modifiers.num_lock) {
    for (const KeyOfGui& entry : kKeypadKeys) {
      if (entry.gui_key == key) return Press(entry.key);
    }
  }
  // Ctrl with a letter is the matching control byte. Ctrl together with
  // Alt is AltGr on many keyboards, which types characters instead.
  if (modifiers.ctrl && !modifiers.alt && !modifiers.alt_graph && key >= GuiKey::kLetterA && key <= GuiKey::kLetterZ) {
    // The letters are consecutive in GuiKey, so C is 2 places after A and gives 3.
    const auto control = static_cast<std::uint8_t>(static_cast<int>(key) - static_cast<int>(GuiKey::kLetterA) + 1);
    return {{control, 0}, 1, KeyCommand::kNone};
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
    // Enter, Tab and Backspace already give their bytes as key presses; letting their control
    // characters through here could type them twice.
    if (*ch < U' ' || *ch == 0x7F) continue;
    if (const auto code = pc::UnicodeToCp437(*ch)) bytes += static_cast<char>(*code);
  }
  return bytes;
}

}  // namespace platform
