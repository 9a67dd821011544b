// The pop-up menus' titles, filled at start-up from the table of contents.
#pragma once

#include "reader/magazine.h"

namespace reader {

// Sets every menu's item count and copies its titles, item 1 first.
void FillMenuTable(Contents& contents);

// The title of the item last chosen, SelectedItem of SelectedMenu; empty
// for a number outside the table rather than a stray one.
String SelectedTitle(const Contents& contents);

}  // namespace reader
