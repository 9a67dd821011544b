/*
 * Turns an SDL key and modifier state into a GuiKey with five modifier flags, then passes both to
 * the shared TranslateKeyDown and returns its KeyPress unchanged. Letters are computed from their
 * distance to SDLK_a, the other known keys are looked up in a table, and a key found in neither
 * becomes GuiKey::kOther.
 */
#include "platform/window/window_keys.h"

#include <SDL_keyboard.h>

namespace platform {
namespace {

struct GuiKeyOfWindow {
  SDL_Keycode window_key;
  GuiKey key;
};

// Searched from the top, so a keycode entered twice would answer with its first entry.
constexpr GuiKeyOfWindow kWindowKeys[] = {
    {SDLK_RETURN, GuiKey::kEnter},
    {SDLK_KP_ENTER, GuiKey::kKeypadEnter},
    {SDLK_ESCAPE, GuiKey::kEscape},
    {SDLK_BACKSPACE, GuiKey::kBackspace},
    {SDLK_TAB, GuiKey::kTab},
    {SDLK_UP, GuiKey::kUp},
    {SDLK_DOWN, GuiKey::kDown},
    {SDLK_LEFT, GuiKey::kLeft},
    {SDLK_RIGHT, GuiKey::kRight},
    {SDLK_HOME, GuiKey::kHome},
    {SDLK_END, GuiKey::kEnd},
    {SDLK_PAGEUP, GuiKey::kPageUp},
    {SDLK_PAGEDOWN, GuiKey::kPageDown},
    {SDLK_INSERT, GuiKey::kInsert},
    {SDLK_DELETE, GuiKey::kDelete},
    {SDLK_PAUSE, GuiKey::kPause},
    {SDLK_CANCEL, GuiKey::kCancel},
    {SDLK_F1, GuiKey::kF1},
    {SDLK_F2, GuiKey::kF2},
    {SDLK_F3, GuiKey::kF3},
    {SDLK_F4, GuiKey::kF4},
    {SDLK_F5, GuiKey::kF5},
    {SDLK_F6, GuiKey::kF6},
    {SDLK_F7, GuiKey::kF7},
    {SDLK_F8, GuiKey::kF8},
    {SDLK_F9, GuiKey::kF9},
    {SDLK_F10, GuiKey::kF10},
    {SDLK_F11, GuiKey::kF11},
    {SDLK_F12, GuiKey::kF12},
    {SDLK_KP_0, GuiKey::kKeypad0},
    {SDLK_KP_1, GuiKey::kKeypad1},
    {SDLK_KP_2, GuiKey::kKeypad2},
    {SDLK_KP_3, GuiKey::kKeypad3},
    {SDLK_KP_4, GuiKey::kKeypad4},
    {SDLK_KP_5, GuiKey::kKeypad5},
    {SDLK_KP_6, GuiKey::kKeypad6},
    {SDLK_KP_7, GuiKey::kKeypad7},
    {SDLK_KP_8, GuiKey::kKeypad8},
    {SDLK_KP_9, GuiKey::kKeypad9},
    {SDLK_KP_PERIOD, GuiKey::kKeypadPeriod},
};

GuiKey GuiKeyOf(SDL_Keycode key) {
  // SDL's letter keycodes are the lowercase ASCII codes, with or without Shift: SDLK_c gives 99 -
  // 97 = 2.
  if (key >= SDLK_a && key <= SDLK_z) return LetterKey(static_cast<int>(key - SDLK_a));
  for (const GuiKeyOfWindow& entry : kWindowKeys) {
    if (entry.window_key == key) return entry.key;
  }
  return GuiKey::kOther;
}

}  // namespace

KeyPress TranslateKeyDown(SDL_Keycode key, std::uint16_t modifiers) {
  // The GuiKey argument picks the shared overload, so this is no recursion. The flags fill
  // GuiModifiers by position and must keep its field order.
  return TranslateKeyDown(GuiKeyOf(key), GuiModifiers{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0,
                                                      (modifiers & KMOD_ALT) != 0, (modifiers & KMOD_MODE) != 0,
                                                      (modifiers & KMOD_NUM) != 0});
}

}  // namespace platform
