// Keys as the page names them (KeyboardEvent.key), as the PC bytes the
// programs read: the same bytes the window display gives for those keys.
#include <gtest/gtest.h>

#include <vector>

#include "platform/browser/browser_keys.h"

namespace platform {
namespace {

std::vector<int> Bytes(const KeyPress& press) {
  return std::vector<int>(press.bytes.begin(), press.bytes.begin() + press.count);
}

TEST(BrowserKeys, PageKeysGiveThePcBytes) {
  struct Case {
    const char* key;
    int modifiers;
    std::vector<int> bytes;
  };
  const Case cases[] = {
      {"Enter", 0, {13}},
      {"Escape", 0, {27}},
      {"Backspace", 0, {8}},
      {"ArrowUp", 0, {0, 72}},
      {"ArrowDown", 0, {0, 80}},
      {"ArrowLeft", 0, {0, 75}},
      {"ArrowRight", kPageShift, {0, 77}},
      {"Home", 0, {0, 71}},
      {"End", 0, {0, 79}},
      {"PageUp", 0, {0, 73}},
      {"PageDown", 0, {0, 81}},
      {"F1", 0, {0, 59}},
      {"a", 0, {'a'}},
      {"Q", kPageShift, {'Q'}},
      {" ", 0, {' '}},
      {"7", 0, {'7'}},
      // Characters the code page has, as its codes; others give nothing.
      {"\xC3\xA9", 0, {130}},   // é
      {"\xC2\xBD", 0, {171}},   // ½
      {"\xE2\x82\xAC", 0, {}},  // €, not in code page 437
      {"c", kPageCtrl, {3}},    // Ctrl-C
      {"C", kPageCtrl | kPageShift, {3}},
      {"z", kPageCtrl, {26}},
      {"@", kPageCtrl | kPageAlt, {'@'}},  // AltGr reported as Ctrl+Alt types
      {"@", kPageAltGraph, {'@'}},
      {"1", kPageCtrl, {}},
      // Keys that are no PC key, or not one character.
      {"Shift", kPageShift, {}},
      {"Control", kPageCtrl, {}},
      {"Dead", 0, {}},
      {"Unidentified", 0, {}},
      {"Pause", kPageCtrl, {}},  // Ctrl-Break is swallowed
      {"Cancel", kPageCtrl, {}},
      {"", 0, {}},
      {"ab", 0, {}},
  };
  for (const Case& c : cases) {
    const KeyPress press = TranslatePageKey(c.key, c.modifiers);
    EXPECT_EQ(Bytes(press), c.bytes) << "key \"" << c.key << "\" modifiers " << c.modifiers;
    EXPECT_EQ(press.command, KeyCommand::kNone) << "key \"" << c.key << "\"";
  }
}

TEST(BrowserKeys, F11AndAltEnterSwitchFullScreen) {
  for (const auto& [key, modifiers] : {std::pair{"F11", 0}, std::pair{"Enter", kPageAlt}}) {
    const KeyPress press = TranslatePageKey(key, modifiers);
    EXPECT_EQ(press.command, KeyCommand::kToggleFullScreen) << key;
    EXPECT_EQ(press.count, 0) << key;
  }
}

}  // namespace
}  // namespace platform
