// The magazine's start-up and shutdown around the title loop.
#pragma once

#include "reader/magazine.h"

namespace reader {

// Sets the game's starting values, fills the menus, draws the title board
// and opens the data file (a failure stops the program with its DOS error).
void StartUp(Magazine& magazine);
// Shows the cursor and closes the data file. The board stays on screen.
void ShutDown(Magazine& magazine);

}  // namespace reader
