/*
 * Turns a name such as 3.1 into a menu number and an item number. The text is split at its first
 * dot, both halves must be whole numbers, and the pair must name an entry of the contents that
 * does not quit. Each refusal puts its reason in *why, which success leaves untouched.
 */
#include "reader/open_article.h"

#include <charconv>

#include "reader/table_of_contents.h"

namespace reader {
namespace {

// A whole decimal number, the whole of the text.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that is no digit, so the end test refuses "1.2", the
  // second half of "3.1.2". An overflowing number is refused by its error code.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ItemNumber> FindArticle(std::string_view name, std::string* why) {
  const auto dot = name.find('.');
  const std::optional<int> menu = dot == std::string_view::npos ? std::nullopt : Number(name.substr(0, dot));
  const std::optional<int> item = dot == std::string_view::npos ? std::nullopt : Number(name.substr(dot + 1));
  if (!menu || !item) {
    *why = "an article is named by its menu and item, like 3.1";
    return std::nullopt;
  }
  const ContentsEntry* entry = FindContentsEntry(*menu, *item);
  if (!entry) {
    *why = "there is no item " + std::to_string(*item) + " in menu " + std::to_string(*menu);
    return std::nullopt;
  }
  if (entry->action == ItemAction::kQuit) {
    *why = "item " + std::to_string(*item) + " of menu " + std::to_string(*menu) + " is " + std::string(entry->title) +
           ", not an article";
    return std::nullopt;
  }
  return ItemNumber{entry->menu, entry->item};
}

}  // namespace reader
