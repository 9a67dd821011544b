// Every ANSI page of the magazine, as built, drawn through the magazine's
// own interpreter: it must fit its item's range and show the art's cells
// on one screen (a scroll would shift every row of the art). A page brought
// from an ANSI editor (.ans, as docs/making-an-issue.md has it) is judged
// by how it looks: it must only fit its range once its SAUCE record is
// dropped, as the data file builder drops it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "reader/articles/ansi_render.h"
#include "reader/table_of_contents.h"
#include "tools/ansi_writer.h"
#include "tools/art_source.h"
#include "tools/sauce.h"

namespace {

namespace fs = std::filesystem;

struct PageFile {
  fs::path source;
  int menu = 0;
  int item = 0;
  bool from_editor = false;  // .ans as an ANSI editor saved it, not our .art
};

// content/pages/<menu>.<item>-<slug>.art or .ans
std::vector<PageFile> PageSources() {
  std::vector<PageFile> pages;
  const std::regex name(R"(^(\d+)\.(\d+)-[a-z0-9-]+\.(art|ans)$)");
  for (const auto& entry : fs::directory_iterator(fs::path(ZAVOVU_CONTENT_DIR) / "pages")) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    EXPECT_TRUE(std::regex_match(file, m, name)) << file << ": pages are named <menu>.<item>-<slug>.art or .ans";
    if (!m.empty()) pages.push_back({entry.path(), std::stoi(m[1]), std::stoi(m[2]), m[3] == "ans"});
  }
  return pages;
}

// A file that is missing or cannot be opened gives an empty vector, not an error, so the caller
// has to check for that.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MagazinePages, EveryAnsiItemHasExactlyOnePage) {
  // Counting pairs in a multiset tells the two failures apart: 0 is an item without a page, 2 or
  // more is an item drawn twice.
  std::multiset<std::pair<int, int>> drawn;
  for (const PageFile& page : PageSources()) drawn.insert({page.menu, page.item});
  for (const auto& entry : reader::kTableOfContents) {
    if (entry.action != reader::ItemAction::kAnsiPage) continue;
    EXPECT_EQ(drawn.count({entry.menu, entry.item}), 1u) << entry.title;
  }
}

TEST(MagazinePages, EachFitsItsRangeAndRendersOnOneScreenAsDrawn) {
  for (const PageFile& page : PageSources()) {
    SCOPED_TRACE(page.source.filename().string());
    const reader::ContentsEntry* entry = reader::FindContentsEntry(page.menu, page.item);
    ASSERT_TRUE(entry && entry->action == reader::ItemAction::kAnsiPage);
    const std::size_t range_bytes = static_cast<std::size_t>(entry->range_end - entry->range_start + 1);
    if (page.from_editor) {
      const std::vector<std::uint8_t> saved = ReadBytes(page.source);
      const tools::SaucedPage split = tools::SplitSauce({reinterpret_cast<const char*>(saved.data()), saved.size()});
      EXPECT_LE(split.page.size(), range_bytes) << split.page.size() << " of " << range_bytes << " bytes";
      continue;
    }
    std::string error;
    const auto art = tools::LoadArtFile(page.source.string(), &error);
    ASSERT_TRUE(art) << error;

    const fs::path built = fs::path(ZAVOVU_PAGES_DIR) / page.source.filename().replace_extension(".ans");
    const std::vector<std::uint8_t> bytes = ReadBytes(built);
    ASSERT_FALSE(bytes.empty()) << built;
    // A page may use any part of its range, never more.
    EXPECT_LE(bytes.size(), range_bytes) << bytes.size() << " of " << range_bytes << " bytes";

    reader::TextScreen screen{};
    reader::AnsiRendering rendering;
    reader::RenderAnsi(rendering, screen, bytes.data(), static_cast<std::uint16_t>(bytes.size()));
    int wrong = 0;
    for (int row = 1; row <= reader::kScreenRows; ++row) {
      for (int column = 1; column <= reader::kScreenColumns; ++column) {
        std::uint8_t ch = 0, attr = 0;
        tools::ArtCellOnPage(*art, row, column, &ch, &attr);
        const reader::Cell& shown = screen[(row - 1) * reader::kScreenColumns + column - 1];
        if (!tools::CellsLookAlike(shown.Char, shown.Attr, ch, attr) && ++wrong <= 3) {
          ADD_FAILURE() << "scrolled or drawn wrong at row " << row << ", column " << column;
        }
      }
    }
  }
}

}  // namespace
