// The pop-up menus: where they open, how they are drawn, the keys they take,
// and the screen they give back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/program_exit.h"
#include "reader/cannon.h"
#include "reader/contents.h"
#include "reader/menus.h"
#include "reader/score.h"
#include "reader/table_of_contents.h"
#include "reader/title_loop.h"

namespace reader {
namespace {

constexpr std::uint8_t kEsc = 27, kEnter = 13, kExt = 0, kUp = 72, kDown = 80, kRight = 77;

// The viewer's title is the item last chosen; a number outside the table
// gives no title rather than a stray one.
TEST(Menus, TheChosenItemTitlesTheViewer) {
  struct Case {
    std::uint8_t menu, item;
    std::string_view title;
  };
  const Case cases[] = {{3, 4, FindContentsEntry(3, 4)->title}, {0, 1, ""}, {6, 1, ""}, {1, 0, ""}, {1, 13, ""}};
  Contents contents;
  FillMenuTable(contents);
  for (const Case& c : cases) {
    contents.SelectedMenu = c.menu;
    contents.SelectedItem = c.item;
    EXPECT_EQ(SelectedTitle(contents).View(), c.title) << int{c.menu} << "." << int{c.item};
  }
}

TEST(Menus, OpenUnderTheirLabels) {
  // Pins both ends of each label's range and the position just past them; 0 means no menu. The
  // ranges are 2-7 for menu 1, 9-18 for 5, 20-29 for 2, 38-49 for 3 and 60-71 for 4.
  const std::vector<std::pair<int, int>> cases = {
      {1, 0},  {2, 1},  {3, 1},  {7, 1},  {8, 0},  {9, 5},  {12, 5}, {18, 5}, {19, 0}, {20, 2}, {29, 2},
      {30, 0}, {37, 0}, {38, 3}, {49, 3}, {50, 0}, {59, 0}, {60, 4}, {70, 4}, {71, 4}, {72, 0},
  };
  for (auto [x, menu] : cases) EXPECT_EQ(MenuUnderCannon(static_cast<std::int16_t>(x)), menu) << "CannonX " << x;
}

// The board as MainLoop leaves it before its first key.
GameFixture& Ready(GameFixture& f) {
  // Drawing the cannon last leaves 0Fh as the current attribute instead of the score's 8Fh. Call
  // this before copying the board for a later comparison.
  DrawScore(f.magazine.kit, f.magazine.game.Score);
  DrawCannon(f.magazine.kit, f.magazine.game.CannonX);
  return f;
}

TEST(Menus, QuitMenuIsDrawnExactly) {
  GameFixture f({kEsc});
  Ready(f);
  // This is a copy by value, since RunMenu draws on the live screen.
  const TextScreen board = f.kit.Screen;
  // Starts as true so that the check at the end can tell a cleared flag from an untouched one.
  bool quit = true;
  RunMenu(f.magazine, 4, quit);
  ASSERT_EQ(f.pc.screens_at_reads.size(), 1u);
  TextScreen want = board;
  // Four letters centred on column 40 start at 40 - 4 / 2 = 38, so the text fills 38-41 and the
  // sides stand at 37 and 42. Half blocks form the top and bottom rows.
  for (int col = 37; col <= 42; ++col) {
    *CellAt(want, 1, col) = {0xDC, 0x01};
    *CellAt(want, 3, col) = {0xDF, 0x01};
  }
  *CellAt(want, 2, 37) = {0xDB, 0x01};
  *CellAt(want, 2, 42) = {0xDB, 0x01};
  for (int i = 0; i < 4; ++i) *CellAt(want, 2, 38 + i) = {static_cast<std::uint8_t>("Quit"[i]), 0x3F};
  const TextScreen& shown = f.pc.screens_at_reads[0];
  EXPECT_TRUE(SameScreen(shown, want)) << FirstDifference(shown, want);
  EXPECT_TRUE(SameScreen(f.kit.Screen, board)) << FirstDifference(f.kit.Screen, board);
  EXPECT_FALSE(quit) << "opening a menu clears the request";
}

TEST(Menus, ItemsArePaddedToTheLongestTitle) {
  // MAIN's items as the table of contents has them (an issue of one's own
  // changes them): the box is as wide as the longest title and a frame,
  // centred on column 39.
  GameFixture f({kEsc});
  bool quit = false;
  RunMenu(f.magazine, 1, quit);
  const TextScreen& shown = f.pc.screens_at_reads[0];
  std::vector<std::string> titles;
  for (const auto& entry : kTableOfContents) {
    if (entry.menu == 1) titles.emplace_back(entry.title);
  }
  int width = 0;
  for (const std::string& title : titles) width = std::max(width, static_cast<int>(title.size()));
  const int left = 39 - width / 2;
  const int right = left + width + 1;
  const int items = static_cast<int>(titles.size());
  for (int item = 1; item <= items; ++item) {
    const int row = item + 1;
    const std::uint8_t attr = item == 1 ? 0x3F : 0x1F;
    std::string text = titles[static_cast<std::size_t>(item - 1)];
    text.resize(static_cast<std::size_t>(width), ' ');
    for (int k = 0; k < width; ++k) {
      EXPECT_EQ(CellAt(shown, row, left + 1 + k)->Char, static_cast<std::uint8_t>(text[static_cast<std::size_t>(k)]))
          << "item " << item << " col " << left + 1 + k;
      EXPECT_EQ(CellAt(shown, row, left + 1 + k)->Attr, attr) << "item " << item << " col " << left + 1 + k;
    }
    EXPECT_EQ(CellAt(shown, row, left)->Char, 0xDB) << "left side, row " << row;
    EXPECT_EQ(CellAt(shown, row, right)->Char, 0xDB) << "right side, row " << row;
    EXPECT_EQ(CellAt(shown, row, right)->Attr, 0x01) << "right side, row " << row;
  }
  for (int col = left; col <= right; ++col) {
    EXPECT_EQ(CellAt(shown, 1, col)->Char, 0xDC) << col;
    EXPECT_EQ(CellAt(shown, items + 2, col)->Char, 0xDF) << col;
  }
  EXPECT_NE(CellAt(shown, 1, left - 1)->Attr, 0x01);
  EXPECT_NE(CellAt(shown, 1, right + 1)->Attr, 0x01);
}

// Which item each key read showed highlighted (the row in 3Fh at the
// menu's first item column), from the screens the menu waited on.
std::vector<int> Highlighted(const GameFixture& f, int left, int items) {
  std::vector<int> shown;
  for (const TextScreen& s : f.pc.screens_at_reads) {
    int item = 0;
    for (int i = 1; i <= items; ++i) {
      // Item i stands on row i + 1 and its text begins one column right of the box side. A second
      // highlighted row turns the result into -1, which matches no expected list; 0 means that no
      // row was highlighted.
      if (CellAt(s, i + 1, left + 1)->Attr == 0x3F) item = item ? -1 : i;
    }
    shown.push_back(item);
  }
  return shown;
}

TEST(Menus, UpAndDownWrapAround) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> keys;
    // A cursor key costs two reads, and the highlight moves only after the second. So kExt, kUp,
    // kEsc shows 1, 1, 3: both bytes are read with item 1 lit, and Esc sees the wrapped position.
    std::vector<int> highlighted;  // at each key read
  };
  // The hidden menu: three titles, the longest 11 wide, so its box starts at 34.
  const std::vector<Case> cases = {
      {"up from the first", {kExt, kUp, kEsc}, {1, 1, 3}},
      {"down from the last", {kExt, kDown, kExt, kDown, kExt, kDown, kEsc}, {1, 1, 2, 2, 3, 3, 1}},
      {"up then down", {kExt, kUp, kExt, kDown, kEsc}, {1, 1, 3, 3, 1}},
  };
  for (const Case& c : cases) {
    GameFixture f(c.keys);
    bool quit = false;
    RunMenu(f.magazine, 5, quit);
    EXPECT_EQ(Highlighted(f, 34, 3), c.highlighted) << c.name;
  }
}

TEST(Menus, CloseOnQOrEscAndGiveTheScreenBack) {
  for (std::uint8_t key : {std::uint8_t{'q'}, std::uint8_t{'Q'}, kEsc}) {
    // Moving down first means the menu closes from a changed state, not from the one it opened in.
    GameFixture f({kExt, kDown, key});
    Ready(f);
    const TextScreen board = f.kit.Screen;
    bool quit = false;
    RunMenu(f.magazine, 3, quit);
    EXPECT_TRUE(SameScreen(f.kit.Screen, board)) << key << ": " << FirstDifference(f.kit.Screen, board);
    EXPECT_FALSE(quit) << key;
    // A read past the last key would end the program, so returning with none left shows that the
    // closing key was the last one taken.
    EXPECT_EQ(f.pc.inner().KeysLeft(), 0u) << key;
  }
}

TEST(Menus, OtherKeysDoNothing) {
  // Left, Right, Home, a letter, a digit and Ctrl-C (just byte 3 here).
  const std::vector<std::uint8_t> keys = {kExt, 75, kExt, 77, kExt, 71, 'a', '5', 3, '\n', kEsc};
  GameFixture f(keys);
  bool quit = false;
  RunMenu(f.magazine, 2, quit);
  const auto& reads = f.pc.screens_at_reads;
  // The script has eleven bytes and must cause eleven reads; fewer would mean the menu closed
  // early on one of them.
  ASSERT_EQ(reads.size(), keys.size()) << "every key read by the menu, the second bytes included";
  for (std::size_t i = 1; i < reads.size(); ++i) {
    EXPECT_TRUE(SameScreen(reads[i], reads[0])) << "read " << i << ": " << FirstDifference(reads[i], reads[0]);
  }
}

TEST(Menus, QuitItemEndsOnlyOnEnter) {
  struct Case {
    std::vector<std::uint8_t> keys;
    bool quit;
  };
  for (const Case& c : {Case{{kEnter}, true}, Case{{kEsc}, false}, Case{{'q'}, false}}) {
    GameFixture f(c.keys);
    Ready(f);
    const TextScreen board = f.kit.Screen;
    bool quit = false;
    RunMenu(f.magazine, 4, quit);
    EXPECT_EQ(quit, c.quit) << int{c.keys[0]};
    // SelectedMenu is set only when an item is chosen, so leaving by Esc or Q keeps the initial 0.
    EXPECT_EQ(f.magazine.contents.SelectedMenu, c.quit ? 4 : 0);
    EXPECT_TRUE(SameScreen(f.kit.Screen, board)) << FirstDifference(f.kit.Screen, board);
  }
}

// A data file of plain text lines, long enough for every range.
class DataFileFixture {
 public:
  DataFileFixture() {
    char dir[] = "/tmp/game-menu-XXXXXX";
    dir_ = mkdtemp(dir);
    path_ = dir_ + "/ZAVOVU.EXE";
    std::string text;
    // The farthest range used below ends at 106189, so 120000 bytes cover it. The line numbers
    // make the text differ from place to place.
    for (int line = 0; text.size() < 120000; ++line) text += "Line " + std::to_string(line) + " of the fixture.\r\n";
    const int fd = ::open(path_.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
  }
  ~DataFileFixture() {
    ::unlink(path_.c_str());
    ::rmdir(dir_.c_str());
  }
  // Stands in for the open that StartUp would do. The descriptor belongs to the caller, who closes
  // it after each case.
  void OpenInto(Magazine& magazine) const { magazine.file.Handle = ::open(path_.c_str(), O_RDONLY); }

 private:
  std::string dir_, path_;
};

TEST(Menus, ItemsShowTheirArticleAndComeBackToTheMenu) {
  struct Case {
    const char* name;
    int menu;
    std::vector<std::uint8_t> keys;  // to the item, Enter, the page's keys, then the menu's Esc
    int item;
    std::int32_t start, end;
    const char* named;  // the page's name while it shows, as --open takes it
  };
  const std::vector<Case> cases = {
      {"an ANSI page", 5, {kExt, kDown, kEnter, ' ', kEsc}, 2, 101468, 106189, "5.2"},
      {"a text page", 3, {kExt, kDown, kExt, kDown, kExt, kDown, kEnter, kEsc, kEsc}, 4, 21936, 34016, "3.4"},
  };
  DataFileFixture data;
  for (const Case& c : cases) {
    GameFixture f(c.keys);
    data.OpenInto(f.magazine);
    Ready(f);
    const TextScreen board = f.kit.Screen;
    bool quit = false;
    RunMenu(f.magazine, c.menu, quit);
    EXPECT_EQ(f.magazine.contents.SelectedMenu, c.menu) << c.name;
    EXPECT_EQ(f.magazine.contents.SelectedItem, c.item) << c.name;
    EXPECT_EQ(f.magazine.range.RangeStart, c.start) << c.name;
    EXPECT_EQ(f.magazine.range.RangeEnd, c.end) << c.name;
    EXPECT_FALSE(quit) << c.name;
    // Named while it shows, and the name dropped for the menu again.
    EXPECT_EQ(f.pc.names, (std::vector<std::string>{c.named, ""})) << c.name;
    // The menu's last key read saw the menu exactly as at Enter.
    const auto& reads = f.pc.screens_at_reads;
    const std::size_t enter = std::find(c.keys.begin(), c.keys.end(), kEnter) - c.keys.begin();
    ASSERT_GT(reads.size(), enter + 1) << c.name;
    EXPECT_FALSE(SameScreen(reads[enter + 1], reads[enter])) << c.name << ": the page was shown";
    EXPECT_TRUE(SameScreen(reads.back(), reads[enter]))
        << c.name << ": " << FirstDifference(reads.back(), reads[enter]);
    EXPECT_TRUE(SameScreen(f.kit.Screen, board)) << c.name << ": " << FirstDifference(f.kit.Screen, board);
    ::close(f.magazine.file.Handle);
  }
}

// A screen reader hears each change: the board, a menu and every move of
// its highlight, an article opening (its title) and scrolling (its lines,
// no announcement), the menu again on the way back, then the board.
TEST(Menus, TheScreenIsDescribedInWordsAsItChanges) {
  struct Step {
    std::string what;  // a part of what the screen is said to show
    std::string announce;
    std::string text;  // a part of the screen's text
  };
  // The titles as the table of contents has them.
  const std::string first(FindContentsEntry(3, 1)->title), second(FindContentsEntry(3, 2)->title),
      fourth(FindContentsEntry(3, 4)->title), last(FindContentsEntry(3, 8)->title);
  const Step steps[] = {
      {"The title board, score 0", "", ""},
      {"The ARTICLES menu", first + ", 1 of 8", "\n" + second + "\n"},
      {second + " chosen, 2 of 8", second + ", 2 of 8", "\n" + fourth + "\n"},
      {"The article " + second + ", lines 1 to 16 of ", second, " of the fixture.\n"},
      {"The article " + second + ", lines 2 to 17 of ", "", " of the fixture.\n"},
      {"The ARTICLES menu, " + second + " chosen", second + ", 2 of 8", last + "\n"},
      {"The title board, score 100", "", ""},
  };
  DataFileFixture data;
  GameFixture f({kExt, kRight, kEnter, kExt, kDown, kEnter, kExt, kDown, kEsc, kEsc});
  data.OpenInto(f.magazine);
  f.magazine.game.CannonX = kCannonStart;
  int code = 0;
  try {
    MainLoop(f.magazine);
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
  }
  EXPECT_EQ(code, 255);  // the keys ran out on the board
  const auto& said = f.pc.descriptions;
  ASSERT_EQ(said.size(), std::size(steps));
  for (std::size_t i = 0; i < said.size(); ++i) {
    EXPECT_NE(said[i].what.find(steps[i].what), std::string::npos) << i << ": " << said[i].what;
    EXPECT_EQ(said[i].announce, steps[i].announce) << i << ": " << said[i].what;
    EXPECT_NE(said[i].text.find(steps[i].text), std::string::npos) << i << ": " << said[i].text;
  }
  // The article's text is its 16 visible lines.
  EXPECT_EQ(std::count(said[3].text.begin(), said[3].text.end(), '\n'), 16);
  ::close(f.magazine.file.Handle);
}

}  // namespace
}  // namespace reader
