/*
 * Builds the spoken form of the board and of an open menu, each as a description, a short
 * announcement and the full text, and hands all three to the display. The board's words are read
 * back from the screen cells, so it must be drawn first; a menu's come from the contents table.
 */
#include "reader/screen_words.h"

#include <string>
#include <vector>

#include "reader/screen/screen_text.h"

namespace reader {
namespace {

// Menu numbers start at 1 and the labels at index 0, so number must be at least 1.
std::string MenuName(int number) {
  const std::string_view label = kMenuLabels[static_cast<std::size_t>(number - 1)];
  return label.empty() ? "The menu under no label" : "The " + std::string(label) + " menu";
}

std::string Title(const String& title) { return GlyphText(title.Chars.data(), title.Length); }

}  // namespace

void DescribeBoard(Magazine& magazine) {
  std::vector<std::string> words;
  WordRows(magazine.kit.Screen, words);
  const std::string what = "The title board, score " + std::to_string(magazine.game.Score) +
                           ": a shooting game and the main menu. Left and Right move the cannon, Enter fires; "
                           "a shot under MAIN, COLUMNS, ARTICLES or QUIT opens that menu.";
  // The announcement is left empty here; only a menu has a chosen item to announce.
  DescribeScreen(magazine.kit, what, {}, JoinLines(words));
}

void DescribeMenu(Magazine& magazine, const OpenMenu& menu) {
  const Menu& table = magazine.contents.MenuTable[static_cast<std::size_t>(menu.Number - 1)];
  std::vector<std::string> items;
  for (std::uint8_t i = 0; i < table.ItemCount; ++i) items.push_back(Title(table.Items[i]));
  const std::string position = std::to_string(menu.MenuCursor) + " of " + std::to_string(table.ItemCount);
  // The cursor must lie between 1 and the item count, or this indexes outside the list. With
  // cursor 2 of 4 items it takes items[1] and the position reads "2 of 4".
  const std::string& chosen = items[static_cast<std::size_t>(menu.MenuCursor - 1)];
  const std::string what =
      MenuName(menu.Number) + ", " + chosen + " chosen, " + position + ". Up and Down choose, Enter opens, Esc closes.";
  DescribeScreen(magazine.kit, what, chosen + ", " + position, JoinLines(items));
}

}  // namespace reader
