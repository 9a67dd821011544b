// The terminal and the window give the same PC bytes for the same key: each
// row is a key as xterm sends it and as SDL names it, with the bytes a PC's
// BIOS gives for it written out.
#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include <string>
#include <vector>

#include "platform/terminal/terminal_keys.h"
#include "platform/window/window_keys.h"

namespace platform {
namespace {

// Runs one key's bytes through a new decoder, so no half-read sequence carries over from the row
// before.
std::vector<int> FromTerminal(const std::string& sent) {
  KeyDecoder decoder;
  KeyQueue keys;
  FeedKeyBytes(decoder, {reinterpret_cast<const std::uint8_t*>(sent.data()), sent.size()}, 0, keys);
  // A lone ESC may be the start of a longer sequence, so the decoder can't settle it from the byte
  // alone. The bytes arrive at time 0 and the wait is expired at a much later time, which makes
  // the Esc row yield its 27.
  ExpireKeyWait(decoder, 1'000'000, keys);
  return {keys.begin(), keys.end()};
}

// Only the first count entries of the press are meaningful, so the rest of its byte array is left
// out of the comparison.
std::vector<int> FromWindow(SDL_Keycode key, std::uint16_t modifiers) {
  const KeyPress press = TranslateKeyDown(key, modifiers);
  return std::vector<int>(press.bytes.begin(), press.bytes.begin() + press.count);
}

TEST(KeyAgreement, TerminalAndWindowGiveTheSameBytesForEveryKey) {
  // The modifiers apply to the window side alone. A terminal has them already folded into what it
  // sends: Shift-Tab is a sequence of its own, and Ctrl-C is the single byte 3, while SDL reports
  // the letter c with a Ctrl flag.
  struct Row {
    const char* key;
    std::string terminal;
    SDL_Keycode window;
    std::uint16_t modifiers;
    std::vector<int> bytes;
  };
  // Keys without a character give two bytes, a 0 and then the scan code: Up is ESC [ A from the
  // terminal and SDLK_UP from the window, and both must become 0, 0x48.
  const Row rows[] = {
      {"Enter", "\r", SDLK_RETURN, KMOD_NONE, {13}},
      {"Esc", "\x1b", SDLK_ESCAPE, KMOD_NONE, {27}},
      {"Backspace", "\x7f", SDLK_BACKSPACE, KMOD_NONE, {8}},
      {"Tab", "\t", SDLK_TAB, KMOD_NONE, {9}},
      {"Shift-Tab", "\x1b[Z", SDLK_TAB, KMOD_LSHIFT, {0, 0x0F}},
      {"Ctrl-C", "\x03", SDLK_c, KMOD_LCTRL, {3}},
      {"Up", "\x1b[A", SDLK_UP, KMOD_NONE, {0, 0x48}},
      {"Down", "\x1b[B", SDLK_DOWN, KMOD_NONE, {0, 0x50}},
      {"Left", "\x1b[D", SDLK_LEFT, KMOD_NONE, {0, 0x4B}},
      {"Right", "\x1b[C", SDLK_RIGHT, KMOD_NONE, {0, 0x4D}},
      {"Home", "\x1b[H", SDLK_HOME, KMOD_NONE, {0, 0x47}},
      {"End", "\x1b[F", SDLK_END, KMOD_NONE, {0, 0x4F}},
      {"PgUp", "\x1b[5~", SDLK_PAGEUP, KMOD_NONE, {0, 0x49}},
      {"PgDn", "\x1b[6~", SDLK_PAGEDOWN, KMOD_NONE, {0, 0x51}},
      {"Insert", "\x1b[2~", SDLK_INSERT, KMOD_NONE, {0, 0x52}},
      {"Delete", "\x1b[3~", SDLK_DELETE, KMOD_NONE, {0, 0x53}},
      {"F1", "\x1bOP", SDLK_F1, KMOD_NONE, {0, 0x3B}},
      {"F2", "\x1bOQ", SDLK_F2, KMOD_NONE, {0, 0x3C}},
      {"F3", "\x1bOR", SDLK_F3, KMOD_NONE, {0, 0x3D}},
      {"F4", "\x1bOS", SDLK_F4, KMOD_NONE, {0, 0x3E}},
      {"F5", "\x1b[15~", SDLK_F5, KMOD_NONE, {0, 0x3F}},
      {"F6", "\x1b[17~", SDLK_F6, KMOD_NONE, {0, 0x40}},
      {"F7", "\x1b[18~", SDLK_F7, KMOD_NONE, {0, 0x41}},
      {"F8", "\x1b[19~", SDLK_F8, KMOD_NONE, {0, 0x42}},
      {"F9", "\x1b[20~", SDLK_F9, KMOD_NONE, {0, 0x43}},
      {"F10", "\x1b[21~", SDLK_F10, KMOD_NONE, {0, 0x44}},
      {"F12", "\x1b[24~", SDLK_F12, KMOD_NONE, {0, 0x86}},
  };
  // Each side is checked against the written bytes rather than against the other, so a mistake
  // shared by both still fails, and the message names the side that is wrong.
  for (const Row& row : rows) {
    EXPECT_EQ(FromTerminal(row.terminal), row.bytes) << row.key << " from the terminal";
    EXPECT_EQ(FromWindow(row.window, row.modifiers), row.bytes) << row.key << " from the window";
  }
}

}  // namespace
}  // namespace platform
