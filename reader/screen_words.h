// The board and the menus in words, for a display that gives them to a
// screen reader (the web page): what each shows, the menu item to
// announce, and the text on screen.
#pragma once

#include "reader/magazine.h"
#include "reader/menus.h"

namespace reader {

// The title board: the game and its labels, the score, the board's words.
void DescribeBoard(Magazine& magazine);
// An open menu: its name, its items, the highlighted one announced.
void DescribeMenu(Magazine& magazine, const OpenMenu& menu);

}  // namespace reader
