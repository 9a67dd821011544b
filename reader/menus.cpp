/*
 * Maps a cannon position to a menu, runs that menu as a pop-up and opens the chosen item. RunMenu
 * keeps the screen, draws the box and loops over keys, with the state of the showing in one
 * OpenMenu that the helpers share. OpenItem records the selection, then shows the article or
 * reports Quit through quit_requested, which RunMenu hands on to its caller. The drawing helpers
 * write in CurrentAttr, so colours are set before each call.
 */
#include "reader/menus.h"

#include <algorithm>
#include <string>

#include "pc/keys.h"
#include "reader/articles/page_shows.h"
#include "reader/contents.h"
#include "reader/contents_list.h"
#include "reader/screen/key_hints.h"
#include "reader/screen_words.h"

namespace reader {
namespace {

constexpr int kMenuCentre = 39;
constexpr std::uint8_t kBoxTop = 0xDC;     // ▄
constexpr std::uint8_t kBoxBottom = 0xDF;  // ▀
constexpr std::uint8_t kBoxSide = 0xDB;    // █

// Cannon positions, inclusive, and the menu each opens.
struct LabelSpan {
  std::int16_t first;
  std::int16_t last;
  int menu;
};
// These are positions of the cannon's left edge, not of the shot, which stands 4 columns further
// right: 2 to 7 covers shots in columns 6 to 11. Positions in the gaps, such as 8 or 30 to 37,
// open nothing.
constexpr LabelSpan kLabelSpans[] = {
    {2, 7, 1},    // MAIN
    {9, 18, 5},   // the hidden spot under the first bunker
    {20, 29, 2},  // COLUMNS
    {38, 49, 3},  // ARTICLES
    {60, 71, 4},  // QUIT
};

std::uint8_t UpperCase(std::uint8_t key) {
  // ASCII small letters lie 32 above their capitals: 'q' is 113 and becomes 81, 'Q'.
  return key >= 'a' && key <= 'z' ? static_cast<std::uint8_t>(key - 32) : key;
}

void PutRun(Toolkit& kit, int col, int row, std::uint8_t ch, int count) {
  const std::string run(static_cast<std::size_t>(count), static_cast<char>(ch));
  SetWritePos(kit, static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row));
  PutText(kit, run);
}

// The border adds a column on either side and a row above and below. With 3 items the top is row
// 1, the items fill rows 2 to 4 and the bottom is row 5.
void DrawBox(Toolkit& kit, const OpenMenu& menu, int items) {
  kit.CurrentAttr = kMenuBoxAttr;
  const int width = menu.MenuWidth + 2;
  PutRun(kit, menu.MenuLeft, 1, kBoxTop, width);
  PutRun(kit, menu.MenuLeft, items + 2, kBoxBottom, width);
  for (int row = 2; row <= items + 1; ++row) PutRun(kit, menu.MenuLeft, row, kBoxSide, 1);
  for (int row = 2; row <= items + 1; ++row) PutRun(kit, menu.MenuLeft + menu.MenuWidth + 1, row, kBoxSide, 1);
}

void ChooseItem(Magazine& magazine, OpenMenu& menu, bool& quit_requested) {
  OpenItem(magazine, menu.Number, menu.MenuCursor, quit_requested);
  // Only Quit closes the menu from here; after an article it stays open with the cursor where it
  // was.
  if (quit_requested) menu.MenuDone = true;
}

void MoveCursor(Magazine& magazine, OpenMenu& menu, std::uint8_t scan, std::uint8_t items) {
  Toolkit& kit = magazine.kit;
  kit.CurrentAttr = kMenuItemAttr;
  // The old item is redrawn in the plain colour before the cursor moves, or two items would stay
  // highlighted.
  DrawMenuItem(magazine, menu, menu.MenuCursor);
  if (scan == pc::kScanUp) {
    // The cursor wraps: Up from item 1 goes to the last item, Down from the last to item 1.
    menu.MenuCursor = menu.MenuCursor == 1 ? items : static_cast<std::uint8_t>(menu.MenuCursor - 1);
  } else {
    menu.MenuCursor = menu.MenuCursor == items ? 1 : static_cast<std::uint8_t>(menu.MenuCursor + 1);
  }
  kit.CurrentAttr = kMenuHighlightAttr;
  DrawMenuItem(magazine, menu, menu.MenuCursor);
  DescribeMenu(magazine, menu);
}

}  // namespace

void OpenItem(Magazine& magazine, int m, std::uint8_t item, bool& quit_requested) {
  quit_requested = false;
  // The selection must be stored before the title is fetched below, because SelectedTitle reads it
  // from contents.
  magazine.contents.SelectedMenu = static_cast<std::uint8_t>(m);
  magazine.contents.SelectedItem = item;
  const ContentsEntry* entry = FindContentsEntry(m, item);
  if (!entry) return;
  if (entry->action == ItemAction::kQuit) {
    quit_requested = true;
    return;
  }
  magazine.range = {entry->range_start, entry->range_end};
  NameScreen(magazine.kit, ArticleName(*entry));
  if (entry->action == ItemAction::kTextPage) {
    ShowTextPage(magazine.kit, magazine.heap, magazine.file, magazine.range, SelectedTitle(magazine.contents));
  } else {
    ShowAnsiPage(magazine.kit, magazine.heap, magazine.file, magazine.range, SelectedTitle(magazine.contents));
  }
  // Back to the menu, or to the board after --open: neither has a name.
  NameScreen(magazine.kit, {});
}

int MenuUnderCannon(std::int16_t x) {
  for (const LabelSpan& span : kLabelSpans) {
    if (x >= span.first && x <= span.last) return span.menu;
  }
  // 0 means no menu and must not reach RunMenu, which indexes the table with m - 1.
  return 0;
}

void DrawMenuItem(Magazine& magazine, const OpenMenu& menu, std::uint8_t item) {
  Toolkit& kit = magazine.kit;
  const String& title = magazine.contents.MenuTable[static_cast<std::size_t>(menu.Number - 1)].Items[item - 1u];
  SetWritePos(kit, static_cast<std::uint8_t>(menu.MenuLeft + 1), static_cast<std::uint8_t>(item + 1));
  PutText(kit, title);
  // The blanks carry the highlight across the full width: a title of 12 in a menu 20 wide gets 8.
  if (title.Length < menu.MenuWidth) PutText(kit, std::string(menu.MenuWidth - title.Length, ' '));
}

void RunMenu(Magazine& magazine, int m, bool& quit_requested) {
  Toolkit& kit = magazine.kit;
  const Menu& table = magazine.contents.MenuTable[static_cast<std::size_t>(m - 1)];
  const std::uint8_t items = table.ItemCount;
  // Taken before the hints and the box are drawn, so that closing the menu brings back what they
  // covered.
  const ScreenSave saved = kit.Screen;

  OpenMenu menu;
  menu.Number = m;
  for (std::uint8_t i = 0; i < items; ++i) menu.MenuWidth = std::max(menu.MenuWidth, table.Items[i].Length);
  // The widest title sets the place: at 20 wide the left border is column 39 - 10 = 29 and the
  // right one column 50.
  menu.MenuLeft = kMenuCentre - menu.MenuWidth / 2;

  ShowKeyHints(kit, kMenuHints);
  DrawBox(kit, menu, items);
  kit.CurrentAttr = kMenuItemAttr;
  for (std::uint8_t i = 1; i <= items; ++i) DrawMenuItem(magazine, menu, i);
  menu.MenuDone = false;
  menu.MenuCursor = 1;
  kit.CurrentAttr = kMenuHighlightAttr;
  DrawMenuItem(magazine, menu, 1);
  DescribeMenu(magazine, menu);
  quit_requested = false;

  // The menu reads keys without polling, so Ctrl-C is just byte 3 here.
  do {
    const std::uint8_t key = UpperCase(ReadKeyRaw(kit));
    if (key == 'Q' || key == pc::kKeyEsc) {
      menu.MenuDone = true;
    } else if (key == pc::kKeyEnter) {
      ChooseItem(magazine, menu, quit_requested);
      // Back from the article, the menu is on the screen again.
      if (!menu.MenuDone) DescribeMenu(magazine, menu);
    } else if (key == pc::kKeyExtended) {
      // The scan code is read even for keys the menu ignores. Left unread, it would pass for a
      // character next time: Page Down's 81 equals 'Q' and would close the menu.
      const std::uint8_t scan = ReadKeyRaw(kit);
      if (scan == pc::kScanUp || scan == pc::kScanDown) MoveCursor(magazine, menu, scan, items);
    }
  } while (!menu.MenuDone);

  kit.Screen = saved;
  ShowKeyHints(kit, kBoardHints);
}

}  // namespace reader
