// The magazine's whole state, in the few records the program works on.
// Every procedure takes the record it needs by reference; a test builds a
// fresh Magazine and runs the same code on a headless PC.
#pragma once

#include <array>
#include <cstdint>

#include "reader/articles/data_file.h"
#include "reader/screen/run_time.h"
#include "reader/screen/text_screen.h"
#include "reader/table_of_contents.h"

namespace reader {

// One pop-up menu: its titles, item 1 first.
struct Menu {
  std::uint8_t ItemCount = 0;
  std::array<String, kMaxMenuItems> Items{};  // Items[0] is item 1
};

// The menus and the item last chosen in them.
struct Contents {
  std::array<Menu, kMenuCount> MenuTable{};  // MenuTable[0] is menu 1
  std::uint8_t SelectedMenu = 0;
  std::uint8_t SelectedItem = 0;
};

// The title board's game.
struct Game {
  std::int16_t CannonX = 37;
  std::int16_t Score = 0;
  TextScreen* Screen = nullptr;  // every direct cell access goes through it
};

struct Magazine {
  Toolkit kit;
  Heap heap;
  DataFile file;
  ArticleRange range;
  Contents contents;
  Game game;
};

}  // namespace reader
