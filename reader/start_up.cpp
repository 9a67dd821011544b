/*
 * Sets up the state and the board before opening the data file, so a failed open stops with the
 * title already drawn.
 */
#include "reader/start_up.h"

#include "reader/cannon.h"
#include "reader/contents.h"
#include "reader/title_loop.h"

namespace reader {

void StartUp(Magazine& magazine) {
  Game& game = magazine.game;
  game.CannonX = kCannonStart;
  game.Score = 0;
  game.Screen = &magazine.kit.Screen;
  FillMenuTable(magazine.contents);
  HideCursor(magazine.kit);
  ClearScreen(magazine.kit);  // in whatever attribute is current
  ShowTitleScreen(magazine.kit);
  // Has to follow the title, whose blanks it dims, and needs game.Screen set above.
  DimBlanks(*magazine.game.Screen);
  OpenDataFile(magazine.file);
}

void ShutDown(Magazine& magazine) {
  ShowCursor(magazine.kit);
  CloseDataFile(magazine.file);
}

}  // namespace reader
