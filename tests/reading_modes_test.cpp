// The magazine read without its screen, the built program run whole: the
// list names every article a reader can reach, --print gives a text
// article's lines exactly as the viewer shows them scrolled through (headless
// snapshots of the viewer are the oracle) and a page's words in reading
// order, and nothing but printable text and line ends is ever written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "platform/snapshot/snapshot.h"
#include "reader/table_of_contents.h"
#include "tests/support/run_program.h"

namespace {

using testsupport::ProgramRun;
using testsupport::RunProgram;
using testsupport::TempTree;

const std::string kReader = ZAVOVU_BIN_DIR "/reader";

ProgramRun Reader(std::vector<std::string> args, std::map<std::string, std::string> environment = {}) {
  return RunProgram({.program = kReader,
                     .args = std::move(args),
                     .directory = ZAVOVU_BIN_DIR,
                     .environment = std::move(environment)});
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Name(const reader::ContentsEntry& entry) {
  return std::to_string(entry.menu) + "." + std::to_string(entry.item);
}

// "3.1  text  Title", as the list and each printed article's heading name it.
std::string Heading(const reader::ContentsEntry& entry) {
  return Name(entry) + (entry.action == reader::ItemAction::kTextPage ? "  text  " : "  page  ") +
         std::string(entry.title);
}

std::vector<const reader::ContentsEntry*> Articles() {
  std::vector<const reader::ContentsEntry*> articles;
  for (const auto& entry : reader::kTableOfContents) {
    if (entry.action != reader::ItemAction::kQuit) articles.push_back(&entry);
  }
  return articles;
}

// The first offending byte of text that must be plain UTF-8 lines: a
// control other than the line feed, DEL, a C1 control or bad UTF-8.
std::string FirstNonText(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\n') {
      ++at;
      continue;
    }
    const std::size_t start = at;
    const auto ch = pc::DecodeUtf8(text, at);
    if (!ch) return "bad UTF-8 at byte " + std::to_string(start);
    if (*ch < 0x20 || (*ch >= 0x7F && *ch < 0xA0))
      return "control U+" + std::to_string(*ch) + " at byte " + std::to_string(start);
  }
  return "";
}

// One headless run's final screen, as rows of glyphs in UTF-8 with the
// blanks at their end dropped, columns first to last (1-based).
std::vector<std::string> SnapshotRows(const std::string& keys, int first, int last) {
  TempTree dir;
  const ProgramRun run =
      Reader({}, {{"PC_DISPLAY", "headless"}, {"PC_KEYS", keys}, {"PC_SNAPSHOT", dir / "screen.txt"}});
  EXPECT_EQ(run.exit_code, 255) << keys << ": " << run.err;
  std::ifstream in(dir / "screen.txt");
  std::stringstream dump;
  dump << in.rdbuf();
  const auto cells = platform::ParseTextSnapshot(dump.str());
  EXPECT_TRUE(cells) << keys;
  std::vector<std::string> rows;
  for (int row = 0; cells && row < 25; ++row) {
    std::string text;
    for (int col = first; col <= last; ++col) {
      text += pc::Cp437ToUtf8(static_cast<std::uint8_t>((*cells)[static_cast<std::size_t>((row * 80 + col - 1) * 2)]));
    }
    while (text.ends_with(" ")) text.pop_back();
    while (text.ends_with("\u00A0")) text.resize(text.size() - 2);
    rows.push_back(text);
  }
  return rows;
}

// The keys that open an item from the board: the cannon under its menu's
// label (or the hidden spot), a shot, Down to the item, Enter.
std::string OpenItem(const reader::ContentsEntry& entry) {
  // From the start column 37: MAIN at 7, the hidden spot at 13, COLUMNS at
  // 28, ARTICLES at 40; the cannon moves 3 columns a key.
  static const std::map<int, std::string> kAim = {{1, "{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}"},
                                                  {2, "{Left}{Left}{Left}"},
                                                  {3, "{Right}"},
                                                  {5, "{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}"}};
  std::string keys = kAim.at(entry.menu) + "{Enter}";
  for (int i = 1; i < entry.item; ++i) keys += "{Down}";
  return keys + "{Enter}";
}

// --print all, split at each article's heading: its lines after the blank
// line under the heading, up to the blank line before the next heading.
std::map<std::string, std::vector<std::string>> PrintedArticles(const std::string& out) {
  const std::vector<std::string> lines = Lines(out);
  std::map<std::string, std::vector<std::string>> printed;
  const auto articles = Articles();
  std::size_t at = 0;
  for (std::size_t a = 0; a < articles.size(); ++a) {
    const auto& entry = *articles[a];
    const std::string heading = Heading(entry);
    EXPECT_LT(at, lines.size());
    if (at >= lines.size()) break;
    EXPECT_EQ(lines[at], heading);
    EXPECT_EQ(lines[at + 1], "") << heading;
    std::size_t end = at + 2;
    const std::string next = a + 1 < articles.size() ? Heading(*articles[a + 1]) : "";
    while (end < lines.size() && (next.empty() || lines[end] != next)) ++end;
    // A blank line parts two articles.
    const std::size_t stop = next.empty() ? end : end - 1;
    if (!next.empty()) {
      EXPECT_EQ(lines[stop], "") << "before " << next;
    }
    printed[Name(entry)] =
        std::vector<std::string>(lines.begin() + static_cast<long>(at + 2), lines.begin() + static_cast<long>(stop));
    at = end;
  }
  return printed;
}

TEST(ReadingModes, TheListNamesEveryArticleAndTheHiddenMenuButNotQuit) {
  const ProgramRun run = Reader({"--list"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FirstNonText(run.out), "");
  std::vector<std::string> listed;
  std::string before_hidden;
  for (const std::string& line : Lines(run.out)) {
    if (!line.empty() && line[0] >= '1' && line[0] <= '9') {
      listed.push_back(line);
    } else if (listed.size() < Articles().size()) {
      before_hidden = line;
    }
  }
  std::vector<std::string> wanted;
  for (const auto* entry : Articles()) wanted.push_back(Heading(*entry));
  EXPECT_EQ(listed, wanted);
  EXPECT_EQ(listed.size(), 23u);
  // The hidden menu comes under a line of its own, which gives no number.
  const auto hidden = std::find_if(listed.begin(), listed.end(), [](const auto& l) { return l.starts_with("5.1 "); });
  ASSERT_NE(hidden, listed.end());
  EXPECT_NE(run.out.find(before_hidden + "\n5.1 "), std::string::npos) << run.out;
  EXPECT_FALSE(before_hidden.empty());
}

TEST(ReadingModes, PrintAllGivesEachTextArticleAsTheViewerShowsItScrolledThrough) {
  const ProgramRun run = Reader({"--print", "all"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FirstNonText(run.out), "");
  const auto printed = PrintedArticles(run.out);
  ASSERT_EQ(printed.size(), 23u);
  for (const auto* entry : Articles()) {
    if (entry->action != reader::ItemAction::kTextPage) continue;
    const std::vector<std::string>& lines = printed.at(Name(*entry));
    // The window shows 16 lines from the top line; each PgDn moves it 15
    // (an article of one's own may be shorter than a window).
    std::vector<std::string> shown;
    for (std::size_t top = 1; top <= lines.size(); top += 15) {
      std::string keys = OpenItem(*entry);
      for (std::size_t pages = 0; pages < (top - 1) / 15; ++pages) keys += "{PgDn}";
      const std::vector<std::string> rows = SnapshotRows(keys, 7, 73);
      for (std::size_t line = top; line < top + 16 && line <= lines.size(); ++line) {
        if (line > shown.size()) shown.push_back(rows[3 + line - top]);
      }
    }
    EXPECT_EQ(shown, lines) << Name(*entry) << " " << entry->title;
  }
}

TEST(ReadingModes, PrintGivesAPagesRowsOfWordsInReadingOrder) {
  for (const auto* entry : Articles()) {
    if (entry->action != reader::ItemAction::kAnsiPage) continue;
    const ProgramRun run = Reader({"--print", Name(*entry)});
    ASSERT_EQ(run.exit_code, 0) << Name(*entry) << ": " << run.err;
    EXPECT_EQ(FirstNonText(run.out), "") << Name(*entry);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 3u);
    const std::vector<std::string> printed(lines.begin() + 2, lines.end());
    // The page's screen as the page show leaves it; every row with an
    // ASCII letter or digit is printed, in order, and only rows of it.
    const std::vector<std::string> rows = SnapshotRows(OpenItem(*entry), 1, 80);
    std::vector<std::string> worded;
    for (const std::string& row : rows) {
      if (std::any_of(row.begin(), row.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
        worded.push_back(row);
      }
    }
    EXPECT_EQ(printed, worded) << Name(*entry) << " " << entry->title;
  }
}

TEST(ReadingModes, PrintTakesItemsInTheOrderGiven) {
  const ProgramRun both = Reader({"--print", "3.3", "1.1"});
  const ProgramRun page = Reader({"--print", "3.3"});
  const ProgramRun text = Reader({"--print", "1.1"});
  ASSERT_EQ(both.exit_code, 0) << both.err;
  EXPECT_EQ(both.out, page.out + "\n" + text.out);
  EXPECT_TRUE(text.out.starts_with("1.1  text  " + std::string(reader::FindContentsEntry(1, 1)->title) + "\n\n"))
      << text.out.substr(0, 80);
}

TEST(ReadingModes, AnUnknownItemOrAMixOfModesIsAUsageError) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--print", "9.9"}, "no article \"9.9\"; 'reader --list' lists them"},
      {{"--print", "4.1"}, "no article \"4.1\"; 'reader --list' lists them"},  // Quit has no article
      {{"--print", "3.1", "3.1x"}, "no article \"3.1x\""},
      {{"--print"}, "--print needs an article's number"},
      {{"--list", "--text"}, "--list, --print and --text go one at a time"},
      {{"--list", "3.1"}, "takes no arguments but the articles after --print"},
      {{"3.1"}, "takes no arguments but the articles after --print"},
      {{"--open"}, "--open takes one article's number (such as 3.1)"},
      {{"--open", "3.1", "--open", "3.2"}, "--open takes one article's number"},
      {{"--open", "9.9"}, "no article \"9.9\"; 'reader --list' lists them"},
      {{"--open", "4.1"}, "no article \"4.1\""},  // Quit
      {{"--open", "3.1", "--list"}, "--open opens the magazine at an article, not with --list"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Reader(c.args);
    std::string args;
    for (const auto& arg : c.args) args += arg + " ";
    EXPECT_EQ(run.exit_code, 64) << args;
    EXPECT_EQ(run.out, "") << args;
    EXPECT_NE(run.err.find(std::string("reader: ") + c.says), std::string::npos) << args << ": " << run.err;
  }
}

TEST(ReadingModes, AMissingDataFileOrAFullDiskEndsWithAReasonOnStandardError) {
  TempTree dir;
  const std::string alone = dir / "reader";
  std::filesystem::copy_file(kReader, alone);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--print", "1.1"}, {"--text"}}) {
    const ProgramRun run = RunProgram({.program = alone, .args = args, .directory = dir.path()});
    EXPECT_EQ(run.exit_code, 2) << args[0];
    EXPECT_EQ(run.out, "") << args[0];
    EXPECT_NE(run.err.find("reader: Runtime error 002 at 0000:00F3.\n"), std::string::npos) << run.err;
  }
  const ProgramRun full = RunProgram(
      {.program = "sh", .args = {"-c", "exec \"$0\" --print all > /dev/full", kReader}, .directory = ZAVOVU_BIN_DIR});
  EXPECT_EQ(full.exit_code, 74);
  EXPECT_NE(full.err.find("reader: standard output: "), std::string::npos) << full.err;
}

}  // namespace
