// The fault matrix, headless: the real reader binary against a broken data
// file and against keys a person should not be able to hurt it with. Each
// case gives the exit code, the report where one is due, and the screen the
// run ended on.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/fault_matrix_fixture.h"

namespace faultmatrix {
namespace {

std::string Report(int code) {
  char number[4];
  std::snprintf(number, sizeof number, "%03d", code);
  return std::string("Runtime error ") + number + " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n";
}

const reader::ContentsEntry& Entry(int menu, int item) { return *reader::FindContentsEntry(menu, item); }

// The lines of a text article as the built data file holds them.
std::vector<std::string> ArticleLines(const reader::ContentsEntry& entry) {
  const std::string data = ReadAll(kBuiltDataFile);
  std::vector<std::string> lines(1);
  for (std::int32_t at = entry.range_start; at < entry.range_end && at < static_cast<std::int32_t>(data.size()); ++at) {
    const char c = data[static_cast<std::size_t>(at)];
    if (c == 13 || c == 14) lines.emplace_back();
    else if (c != 10) lines.back() += c;
  }
  return lines;
}

TEST(FaultMatrix, DataFileThatCannotBeOpenedStopsAtStartWithTheDosError) {
  struct Case {
    const char* name;
    DataFileKind kind;
    int code;
  };
  const Case cases[] = {
      {"missing", DataFileKind::kMissing, 2},
      {"a directory of that name", DataFileKind::kDirectory, 5},
      {"not readable by the user", DataFileKind::kUnreadable, 5},
  };
  for (const Case& c : cases) {
    RunDir dir;
    dir.Provide(c.kind);
    // Root reads any file: the unreadable case runs as "nobody".
    const bool as_nobody = c.kind == DataFileKind::kUnreadable && ::geteuid() == 0;
    const Finished done = RunHeadless(dir, kOpenArticles, as_nobody);
    ASSERT_TRUE(done.ended) << c.name;
    EXPECT_EQ(done.exit_code, c.code) << c.name;
    EXPECT_TRUE(std::regex_match(done.output, std::regex(Report(c.code)))) << c.name << ": " << done.output;
    // The stop comes before the title loop: the board stays, no menu opened.
    EXPECT_EQ(TextAt(done.screen, 21, 9, 4), "MAIN") << c.name;
    EXPECT_FALSE(ScreenShows(done.screen, std::string(Entry(3, 1).title.substr(0, 20)))) << c.name;
  }
}

TEST(FaultMatrix, DataFileShorterThanAnAnsiPageStopsWith100WhenThatPageOpens) {
  // "Rainyday Guide" (menu 3, item 3) is an ANSI page: cut its last byte off.
  const auto& page = Entry(3, 3);
  ASSERT_EQ(page.action, reader::ItemAction::kAnsiPage);
  const auto cut = static_cast<std::size_t>(page.range_end);
  struct Case {
    const char* name;
    std::string keys;
    int code;
    std::string output;  // a pattern
  };
  const Case cases[] = {
      {"the cut page opened", kOpenArticles + "{Down}{Down}{Enter}", 100, Report(100)},
      // A whole text article before it reads fine, and Quit ends cleanly.
      {"only a text page opened, then Quit",
       kOpenArticles + "{Enter}{Esc}{Esc}" + Repeat("{Right}", 7) + "{Enter}{Enter}", 0, ""},
  };
  for (const Case& c : cases) {
    RunDir dir;
    dir.Provide(DataFileKind::kCutShort, cut);
    const Finished done = RunHeadless(dir, c.keys);
    ASSERT_TRUE(done.ended) << c.name;
    EXPECT_EQ(done.exit_code, c.code) << c.name;
    EXPECT_TRUE(std::regex_match(done.output, std::regex(c.output))) << c.name << ": " << done.output;
  }
}

TEST(FaultMatrix, DataFileShorterThanATextPageShowsWhatIsThere) {
  // "A Simple Nosh" (menu 3, item 4) is a text page; keep two lines and the
  // start of the third.
  const auto& article = Entry(3, 4);
  ASSERT_EQ(article.action, reader::ItemAction::kTextPage);
  const std::vector<std::string> lines = ArticleLines(article);
  ASSERT_GE(lines.size(), 3u) << "the article needs three lines for this case";
  const std::string data = ReadAll(kBuiltDataFile);
  std::size_t at = static_cast<std::size_t>(article.range_start);
  for (int ends = 0; ends < 2; ++at) {
    if (data[at] == 13 || data[at] == 14) ++ends;
  }
  while (data[at] == 10) ++at;
  const std::size_t kept_of_third = std::min<std::size_t>(5, lines[2].size());
  const std::size_t cut = at + kept_of_third;

  RunDir dir;
  dir.Provide(DataFileKind::kCutShort, cut);
  const std::string open_nosh = kOpenArticles + "{Down}{Down}{Down}{Enter}";
  // The keys run out inside the viewer, which ends a headless run with 255.
  const Finished shown = RunHeadless(dir, open_nosh + "{End}");
  ASSERT_TRUE(shown.ended);
  EXPECT_EQ(shown.exit_code, 255);
  EXPECT_EQ(shown.output, "");
  const auto window_row = [&](int row) { return TextAt(shown.screen, row, 7, 67); };
  EXPECT_EQ(window_row(4).substr(0, std::min<std::size_t>(67, lines[0].size())), lines[0].substr(0, 67));
  EXPECT_EQ(window_row(5).substr(0, std::min<std::size_t>(67, lines[1].size())), lines[1].substr(0, 67));
  EXPECT_EQ(window_row(6), lines[2].substr(0, kept_of_third) + std::string(67 - kept_of_third, '\0'));
  EXPECT_EQ(window_row(7), std::string(67, ' ')) << "nothing past the end of the file";

  // And the viewer gives the menu and the board back: Quit still ends with 0.
  const Finished quit = RunHeadless(dir, open_nosh + "{Esc}{Esc}" + Repeat("{Right}", 7) + "{Enter}{Enter}");
  ASSERT_TRUE(quit.ended);
  EXPECT_EQ(quit.exit_code, 0);
  EXPECT_EQ(quit.output, "");
}

TEST(FaultMatrix, CtrlCEndsThePollingLoopsAndIsIgnoredInAMenu) {
  const std::string viewer_title(Entry(3, 1).title.substr(0, 30));
  const std::string second_title(Entry(3, 2).title);
  struct Case {
    const char* name;
    std::string keys;
    // What the screen shows when the keys after Ctrl-C were (menu) or were
    // not (title loop, viewer) acted on.
    std::string shown;
    std::string not_shown;
  };
  const Case cases[] = {
      // Ctrl-C ends the title loop before the shot opens a menu.
      {"title loop", "{Ctrl-C}" + kOpenArticles, "MAIN", second_title},
      // In a menu it is a key like any other and does nothing: Down and
      // Enter still open the second article.
      {"menu", kOpenArticles + "{Ctrl-C}{Down}{Enter}", second_title, viewer_title},
      // The viewer polls: Ctrl-C ends the program there, Esc is never read.
      {"viewer", kOpenArticles + "{Enter}{Ctrl-C}{Esc}", viewer_title, second_title},
  };
  for (const Case& c : cases) {
    RunDir dir;
    dir.Provide(DataFileKind::kWhole);
    const Finished done = RunHeadless(dir, c.keys);
    ASSERT_TRUE(done.ended) << c.name;
    EXPECT_EQ(done.exit_code, 255) << c.name;
    EXPECT_EQ(done.output, "") << c.name << ": Ctrl-C ends without a report";
    EXPECT_TRUE(ScreenShows(done.screen, c.shown)) << c.name << ": expected \"" << c.shown << "\"";
    EXPECT_FALSE(ScreenShows(done.screen, c.not_shown)) << c.name << ": did not expect \"" << c.not_shown << "\"";
  }
}

TEST(FaultMatrix, AFloodOfKeysIsTakenInOrderAndQuitStillEndsCleanly) {
  // Thousands of keys at once: cannon moves there and back, keys the board
  // ignores, extended keys it drops, shots from under no label.
  std::string flood;
  for (int i = 0; i < 1500; ++i) flood += "{Left}{Right}";
  for (int i = 0; i < 1000; ++i) flood += "x";
  for (int i = 0; i < 500; ++i) flood += "{Up}{PgDn}";
  // Left once from 37 is 34, under no label: a shot there opens nothing.
  flood += "{Left}{Enter}{Right}";
  RunDir dir;
  dir.Provide(DataFileKind::kWhole);
  const Finished done = RunHeadless(dir, flood + kQuitFromStart);
  ASSERT_TRUE(done.ended) << "the flood was not worked through in time";
  EXPECT_EQ(done.exit_code, 0) << flood.size() << "\n" << TextAt(done.screen, 24, 1, 80) << "\n" << done.output;
  EXPECT_EQ(done.output, "");
}

}  // namespace
}  // namespace faultmatrix
