/*
 * Writes articles as plain text: the entry's action picks which reader of the data file fills the
 * lines, and these go out under the entry's contents line.
 */
#include "reader/print_articles.h"

#include "reader/articles/article_text.h"
#include "reader/contents_list.h"

namespace reader {

void ArticleLines(Magazine& magazine, const ContentsEntry& entry, std::vector<std::string>& lines) {
  // Both readers take the range from the magazine, so it is set first, and it stays set
  // afterwards. An entry with any other action adds no lines.
  magazine.range = {entry.range_start, entry.range_end};
  if (entry.action == ItemAction::kTextPage) {
    TextArticleLines(magazine.heap, magazine.file, magazine.range, lines);
  } else if (entry.action == ItemAction::kAnsiPage) {
    AnsiPageLines(magazine.heap, magazine.file, magazine.range, lines);
  }
}

void PrintArticle(Magazine& magazine, const ContentsEntry& entry, std::FILE* out) {
  std::vector<std::string> lines;
  ArticleLines(magazine, entry, lines);
  std::fprintf(out, "%s\n\n", ContentsLine(entry).c_str());
  for (const std::string& line : lines) {
    // Written by length, so a percent sign in an article is not taken as a format.
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
  }
}

void PrintArticles(Magazine& magazine, const std::vector<const ContentsEntry*>& articles, std::FILE* out) {
  for (std::size_t i = 0; i < articles.size(); ++i) {
    // Placed before every article but the first, so the output does not end in an extra blank
    // line.
    if (i > 0) std::fputc('\n', out);
    PrintArticle(magazine, *articles[i], out);
  }
}

}  // namespace reader
