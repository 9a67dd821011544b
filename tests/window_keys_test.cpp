// Keys typed into the window, as the PC bytes the programs read.
#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include <vector>

#include "platform/window/window_keys.h"

namespace platform {
namespace {

// Checks the two ways a key becomes PC bytes: TranslateKeyDown for key presses and TranslateText
// for typed text. A printable key must give nothing on the first way, because its character
// arrives on the second and would otherwise be read twice. Bytes cuts a KeyPress down to its first
// count bytes, as integers that compare with the tables and print as numbers.
std::vector<int> Bytes(const KeyPress& press) {
  return std::vector<int>(press.bytes.begin(), press.bytes.begin() + press.count);
}

TEST(WindowKeys, KeyPressesGiveThePcBytes) {
  struct Case {
    const char* what;
    SDL_Keycode key;
    std::uint16_t modifiers;
    // Keys without a character give two bytes, 0 and then the scan code: Up is 0, 72. Ctrl with a
    // letter gives its place in the alphabet, so Ctrl-Z is 26. An empty list means the press types
    // nothing.
    std::vector<int> bytes;
  };
  const Case cases[] = {
      {"Enter", SDLK_RETURN, KMOD_NONE, {13}},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, {13}},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, {27}},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {8}},
      {"Tab", SDLK_TAB, KMOD_NONE, {9}},
      {"Up", SDLK_UP, KMOD_NONE, {0, 72}},
      {"Down", SDLK_DOWN, KMOD_NONE, {0, 80}},
      {"Left", SDLK_LEFT, KMOD_NONE, {0, 75}},
      {"Right", SDLK_RIGHT, KMOD_NONE, {0, 77}},
      {"Shift+Right", SDLK_RIGHT, KMOD_LSHIFT, {0, 77}},
      {"Home", SDLK_HOME, KMOD_NONE, {0, 71}},
      {"End", SDLK_END, KMOD_NONE, {0, 79}},
      {"PgUp", SDLK_PAGEUP, KMOD_NONE, {0, 73}},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, {0, 81}},
      {"Insert", SDLK_INSERT, KMOD_NONE, {0, 82}},
      {"Delete", SDLK_DELETE, KMOD_NONE, {0, 83}},
      {"F1", SDLK_F1, KMOD_NONE, {0, 59}},
      {"F10", SDLK_F10, KMOD_NONE, {0, 68}},
      {"keypad 8, Num Lock off", SDLK_KP_8, KMOD_NONE, {0, 72}},
      {"keypad 3, Num Lock off", SDLK_KP_3, KMOD_NONE, {0, 81}},
      {"keypad 8, Num Lock on (typed as text)", SDLK_KP_8, KMOD_NUM, {}},
      {"Ctrl-C", SDLK_c, KMOD_LCTRL, {3}},
      {"Ctrl-A", SDLK_a, KMOD_RCTRL, {1}},
      {"Ctrl-Z", SDLK_z, KMOD_LCTRL, {26}},
      {"Ctrl-Break", SDLK_PAUSE, KMOD_LCTRL, {}},
      {"Pause", SDLK_PAUSE, KMOD_NONE, {}},
      {"AltGr+C (typed as text)", SDLK_c, KMOD_LCTRL | KMOD_RALT, {}},
      {"a (typed as text)", SDLK_a, KMOD_NONE, {}},
      {"Shift+a (typed as text)", SDLK_a, KMOD_LSHIFT, {}},
      {"space (typed as text)", SDLK_SPACE, KMOD_NONE, {}},
      {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, {}},
  };
  for (const Case& c : cases) {
    const KeyPress press = TranslateKeyDown(c.key, c.modifiers);
    EXPECT_EQ(Bytes(press), c.bytes) << c.what;
    // None of these rows may be taken for a window command, plain Enter included.
    EXPECT_EQ(press.command, KeyCommand::kNone) << c.what;
  }
}

// Either Alt key with either Enter must set the command and leave no bytes, or the program would
// also read a 13.
TEST(WindowKeys, F11AndAltEnterSwitchFullScreenInsteadOfTyping) {
  for (const KeyPress& press : {TranslateKeyDown(SDLK_F11, KMOD_NONE), TranslateKeyDown(SDLK_RETURN, KMOD_LALT),
                                TranslateKeyDown(SDLK_KP_ENTER, KMOD_RALT)}) {
    EXPECT_EQ(press.command, KeyCommand::kToggleFullScreen);
    EXPECT_EQ(press.count, 0);
  }
}

TEST(WindowKeys, TypedTextGivesCodePage437Codes) {
  struct Case {
    const char* utf8;
    // Characters without a code are dropped one by one and the rest is kept: a, a stray 0xFF and b
    // give "ab". That literal is split in two because a following b would be read as a third hex
    // digit.
    std::string bytes;
  };
  const Case cases[] = {
      {"a", "a"},
      {"A", "A"},
      {"7", "7"},
      {" ", " "},
      {"Hi!", "Hi!"},
      {"\xC3\xA9", "\x82"},  // e acute
      {"\xC3\xBC", "\x81"},  // u diaeresis
      {"\xE2\x82\xAC", ""},  // the euro sign is not in the code page
      {"\r", ""},            // control characters come as key presses
      {"\x7F", ""},
      {"\xC3", ""},  // a broken sequence
      {"a\xFF"
       "b",
       "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(TranslateText(c.utf8), c.bytes) << c.utf8;
}

}  // namespace
}  // namespace platform
