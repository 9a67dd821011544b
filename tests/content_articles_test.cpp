// Every text article of the magazine against its item of the table of
// contents: code page 437 text the viewer can hold (255 lines of 67
// columns), no bigger than its range once written with CR LF line ends.
// How full a range is, is no fault: the data file builder warns of an
// article that takes little of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "reader/table_of_contents.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMostLines = 255;
constexpr std::size_t kViewerColumns = 67;
constexpr std::size_t kLineEndBytes = 2;  // CR LF, written between lines

struct ArticleFile {
  fs::path source;
  int menu = 0;
  int item = 0;
};

std::vector<ArticleFile> ArticleSources() {
  std::vector<ArticleFile> articles;
  // The two groups carry the numbers: "5.2-page.txt" becomes menu 5, item 2. Capitals or a missing
  // slug do not match.
  const std::regex name(R"(^(\d+)\.(\d+)-[a-z0-9-]+\.txt$)");
  for (const auto& entry : fs::directory_iterator(fs::path(ZAVOVU_CONTENT_DIR) / "articles")) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    // An ASSERT cannot be used in a function that returns a value. A misnamed file therefore fails
    // the test, leaves m empty and is skipped, and the scan goes on.
    EXPECT_TRUE(std::regex_match(file, m, name)) << file << ": articles are named <menu>.<item>-<slug>.txt";
    if (!m.empty()) articles.push_back({entry.path(), std::stoi(m[1]), std::stoi(m[2])});
  }
  return articles;
}

TEST(MagazineArticles, EveryTextItemHasExactlyOneArticle) {
  // A multiset keeps repeats, so two files for one item count 2 and fail; a set would hide the
  // second.
  std::multiset<std::pair<int, int>> written;
  for (const ArticleFile& article : ArticleSources()) written.insert({article.menu, article.item});
  for (const auto& entry : reader::kTableOfContents) {
    if (entry.action != reader::ItemAction::kTextPage) continue;
    EXPECT_EQ(written.count({entry.menu, entry.item}), 1u) << entry.title;
  }
}

TEST(MagazineArticles, EachFitsTheViewerAndItsRange) {
  for (const ArticleFile& article : ArticleSources()) {
    const std::string file = article.source.filename().string();
    SCOPED_TRACE(file);
    const reader::ContentsEntry* entry = reader::FindContentsEntry(article.menu, article.item);
    ASSERT_TRUE(entry && entry->action == reader::ItemAction::kTextPage);

    std::ifstream in(article.source, std::ios::binary);
    std::string line;
    std::size_t lines = 0;
    std::size_t bytes = 0;
    while (std::getline(in, line)) {
      ++lines;
      std::size_t bad = 0;
      const auto cp437 = pc::Utf8ToCp437(line, &bad);
      ASSERT_TRUE(cp437) << "line " << lines << ", byte " << bad + 1 << ": not code page 437";
      EXPECT_LE(cp437->size(), kViewerColumns) << "line " << lines << " is too wide";
      EXPECT_EQ(cp437->find_first_of("\t\r\x0e"), std::string::npos) << "line " << lines << " has a control byte";
      bytes += cp437->size() + (lines > 1 ? kLineEndBytes : 0);
    }
    const auto range = static_cast<std::size_t>(entry->range_end - entry->range_start);
    EXPECT_LE(lines, kMostLines);
    EXPECT_LE(bytes, range);
  }
}

}  // namespace
