// Opening an article or page straight from the command line
// (reader --open 3.1), as choosing it in its menu does: over the title
// board, which is there again when the article is left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reader {

// A menu item by its numbers.
struct ItemNumber {
  int menu = 0;           // 1-5
  std::uint8_t item = 0;  // 1-based within the menu
};

// "3.1": menu 3, item 1, when that item shows an article or a page;
// otherwise nothing, and why in *why.
std::optional<ItemNumber> FindArticle(std::string_view name, std::string* why);

}  // namespace reader
