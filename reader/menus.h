// The pop-up menus: which menu stands over the cannon, and the menu loop
// that lets the reader pick an article with Up, Down and Enter.
#pragma once

#include <cstdint>

#include "reader/magazine.h"

namespace reader {

inline constexpr std::uint8_t kMenuBoxAttr = 0x01;        // blue on black
inline constexpr std::uint8_t kMenuItemAttr = 0x1F;       // white on blue
inline constexpr std::uint8_t kMenuHighlightAttr = 0x3F;  // white on cyan

// One open menu: its number, its box and the highlighted item.
struct OpenMenu {
  int Number = 0;              // 1-5
  std::uint8_t MenuWidth = 0;  // the longest title
  int MenuLeft = 0;            // column of the box's left side
  std::uint8_t MenuCursor = 1;
  bool MenuDone = false;
};

// The menu whose label (or the hidden spot) is above the cannon at x, or 0.
int MenuUnderCannon(std::int16_t x);

// Writes item i of the open menu in CurrentAttr, padded to the menu's width.
void DrawMenuItem(Magazine& magazine, const OpenMenu& menu, std::uint8_t item);

// What choosing item of menu m does: shows its article or page (the
// screen is as before when it returns) or, for Quit, sets quit_requested.
void OpenItem(Magazine& magazine, int m, std::uint8_t item, bool& quit_requested);

// Pops up menu m and runs it until Esc, Q or Quit; the screen is exactly as
// before when it returns. Quit sets quit_requested.
void RunMenu(Magazine& magazine, int m, bool& quit_requested);

}  // namespace reader
