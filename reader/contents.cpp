/*
 * Copies the table of contents into the menus' title slots and looks up the chosen title there,
 * turning 1-based menu and item numbers into array indexes.
 */
#include "reader/contents.h"

namespace reader {

void FillMenuTable(Contents& contents) {
  for (const ContentsEntry& entry : kTableOfContents) {
    Menu& menu = contents.MenuTable[entry.menu - 1];
    // The count is the highest item number met, so a menu's entries may come in any order.
    if (entry.item > menu.ItemCount) menu.ItemCount = entry.item;
    menu.Items[entry.item - 1] = MakeCounted<255>(entry.title);
  }
}

String SelectedTitle(const Contents& contents) {
  if (contents.SelectedMenu < 1 || contents.SelectedMenu > kMenuCount || contents.SelectedItem < 1 ||
      contents.SelectedItem > kMaxMenuItems) {
    return {};
  }
  return contents.MenuTable[contents.SelectedMenu - 1].Items[contents.SelectedItem - 1];
}

}  // namespace reader
