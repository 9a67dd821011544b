/*
 * Turns the entries of kTableOfContents into numbers, titles and list lines for plain text output.
 * Both walks over the table filter with IsArticle, so Quit can be neither found nor listed.
 * ArticleName makes the number that ContentsLine prints and FindArticle compares with, so a number
 * taken from the list is found again.
 */
#include "reader/contents_list.h"

#include "reader/screen/screen_text.h"

namespace reader {
namespace {

// The hidden menu stays a secret of sorts even when it is listed.
constexpr std::string_view kHiddenMenuLine =
    "(and under no label at all, between MAIN and COLUMNS, where nobody would think to shoot:)\n";

bool IsArticle(const ContentsEntry& entry) { return entry.action != ItemAction::kQuit; }

}  // namespace

const ContentsEntry* FindArticle(std::string_view name) {
  for (const ContentsEntry& entry : kTableOfContents) {
    // The match is on the whole text: "3.1" is found, "03.1" gives nullptr.
    if (IsArticle(entry) && ArticleName(entry) == name) return &entry;
  }
  return nullptr;
}

std::vector<const ContentsEntry*> AllArticles() {
  std::vector<const ContentsEntry*> articles;
  for (const ContentsEntry& entry : kTableOfContents) {
    if (IsArticle(entry)) articles.push_back(&entry);
  }
  return articles;
}

std::string ArticleName(const ContentsEntry& entry) {
  return std::to_string(entry.menu) + "." + std::to_string(entry.item);
}

std::string ArticleTitle(const ContentsEntry& entry) {
  return GlyphText(reinterpret_cast<const std::uint8_t*>(entry.title.data()), entry.title.size());
}

std::string ContentsLine(const ContentsEntry& entry) {
  return ArticleName(entry) + (entry.action == ItemAction::kTextPage ? "  text  " : "  page  ") + ArticleTitle(entry);
}

std::string ContentsList() {
  std::string list;
  for (const ContentsEntry* entry : AllArticles()) {
    // The heading hangs on item 1, so it comes once, just before the hidden menu's first title.
    if (entry->menu == kHiddenMenu && entry->item == 1) list += kHiddenMenuLine;
    list += ContentsLine(*entry) + "\n";
  }
  return list;
}

}  // namespace reader
