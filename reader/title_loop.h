// The title board: drawing it, and the key loop that moves the cannon and
// fires until the reader quits from the QUIT menu.
#pragma once

#include "reader/magazine.h"

namespace reader {

// Clears the screen to light grey on black and expands the title image.
void ShowTitleScreen(Toolkit& kit);
// Blacks out every blank on a black background without blink, so colours
// stand only where something is drawn.
void DimBlanks(TextScreen& screen);
// The title key loop: Left, Right, Enter; returns once Quit was chosen.
void MainLoop(Magazine& magazine);

}  // namespace reader
