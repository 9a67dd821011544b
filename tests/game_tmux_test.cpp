// The reader driven for real: started from a shell in an 80x25 tmux pane,
// its board read back cell by cell with glyphs and colours, a menu opened
// and closed, and Quit, after which the shell must work as before.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <fstream>
#include <string>

#include "game_fixture.h"
#include "pc/cp437.h"
#include "reader/cannon.h"
#include "reader/score.h"
#include "tests/support/tmux_driver.h"

namespace reader {
namespace {

using testsupport::TermCell;
using testsupport::TermColor;
using testsupport::TermScreen;

// The PC colour number a terminal colour stands for: ANSI indices map by
// the PC's own order (blue and red swapped), RGB to the nearest PC colour.
int PcColour(const TermColor& colour, int when_default) {
  static constexpr std::array<int, 8> kFromAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  static constexpr std::array<std::uint32_t, 16> kPcRgb = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                           0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                           0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  switch (colour.kind) {
    case TermColor::Kind::kDefault:
      return when_default;
    case TermColor::Kind::kIndexed:
      return colour.index < 16 ? kFromAnsi[colour.index % 8] + (colour.index >= 8 ? 8 : 0) : -1;
    case TermColor::Kind::kRgb: {
      int best = 0;
      long best_distance = -1;
      for (int i = 0; i < 16; ++i) {
        long distance = 0;
        for (int shift : {0, 8, 16}) {
          const long d =
              static_cast<long>((colour.rgb >> shift) & 0xFF) - static_cast<long>((kPcRgb[i] >> shift) & 0xFF);
          distance += d * d;
        }
        if (best_distance < 0 || distance < best_distance) best = i, best_distance = distance;
      }
      return best;
    }
  }
  return -1;
}

// Compares the pane with the cells the program holds: glyph, colours and
// blink of everything drawn, the background of blanks.
std::string CompareWithCells(const TermScreen& pane, const TextScreen& cells) {
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      const Cell& cell = cells[static_cast<std::size_t>(row * 80 + col)];
      const TermCell& shown = pane.At(row, col);
      const bool blank = cell.Char == 0 || cell.Char == 32;
      const char32_t want = blank ? U' ' : pc::Cp437ToUnicode(cell.Char);
      std::string where = "row " + std::to_string(row + 1) + " col " + std::to_string(col + 1) + ": ";
      if (shown.ch != want) return where + "glyph";
      if (PcColour(shown.bg, 0) != ((cell.Attr >> 4) & 7)) return where + "background " + Describe(shown.bg);
      if (!blank && PcColour(shown.fg, 7) != (cell.Attr & 15)) return where + "foreground " + Describe(shown.fg);
      if (!blank && shown.blink != ((cell.Attr & 0x80) != 0)) return where + "blink";
    }
  }
  return "";
}

// The pane with trailing blanks kept (-N), so a blank on a coloured
// background at the end of a row is seen too.
TermScreen CaptureWhole(testsupport::TmuxSession& tmux) {
  const auto captured = tmux.Tmux({"capture-pane", "-p", "-e", "-N"});
  return testsupport::DecodeCapture(captured.value_or(""), 80, 25);
}

class TmuxDirectory {
 public:
  TmuxDirectory() {
    char dir[] = "/tmp/game-tmux-XXXXXX";
    dir_ = mkdtemp(dir);
    std::ofstream(dir_ + "/ZAVOVU.EXE") << "articles";
  }
  ~TmuxDirectory() {
    ::unlink((dir_ + "/ZAVOVU.EXE").c_str());
    ::rmdir(dir_.c_str());
  }
  const std::string& path() const { return dir_; }

 private:
  std::string dir_;
};

TEST(ReaderInTmux, BoardMenuAndQuitLookRightAndGiveTheShellBack) {
  TmuxDirectory dir;
  testsupport::TmuxSession tmux({.command = {READER_PROGRAM}, .directory = dir.path(), .in_shell = true});
  ASSERT_TRUE(tmux.ok()) << tmux.error();
  ASSERT_TRUE(tmux.RunInShell());
  ASSERT_TRUE(tmux.WaitForText("ARTICLES")) << tmux.Capture();

  // The board as the program holds it before its first key.
  GameFixture board;
  DrawScore(board.magazine.kit, board.magazine.game.Score);
  DrawCannon(board.magazine.kit, kCannonStart);
  std::string mismatch;
  ASSERT_TRUE(tmux.WaitUntil([&](const std::string&) {
    mismatch = CompareWithCells(CaptureWhole(tmux), board.kit.Screen);
    return mismatch.empty();
  })) << mismatch
      << "\n"
      << tmux.Capture();

  // Nine steps right: the cannon at 64, where a shot meets nothing and
  // the QUIT menu opens.
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(tmux.SendKeys({"Right"}));
  GameFixture moved;
  DrawScore(moved.magazine.kit, moved.magazine.game.Score);
  moved.magazine.game.CannonX = 64;
  DrawCannon(moved.magazine.kit, 64);
  ASSERT_TRUE(tmux.WaitUntil([&](const std::string&) {
    mismatch = CompareWithCells(CaptureWhole(tmux), moved.kit.Screen);
    return mismatch.empty();
  })) << mismatch;

  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(tmux.WaitForText("Quit")) << tmux.Capture();
  const TermScreen menu = CaptureWhole(tmux);
  for (int col = 37; col <= 42; ++col) {
    EXPECT_EQ(menu.At(0, col - 1).ch, U'▄') << col;
    EXPECT_EQ(PcColour(menu.At(0, col - 1).fg, 7), 1) << col;
    EXPECT_EQ(menu.At(2, col - 1).ch, U'▀') << col;
  }
  EXPECT_EQ(menu.At(1, 36).ch, U'█');
  EXPECT_EQ(menu.At(1, 41).ch, U'█');
  EXPECT_EQ(PcColour(menu.At(1, 37).fg, 7), 15);
  EXPECT_EQ(PcColour(menu.At(1, 37).bg, 0), 3) << "the highlighted item is white on cyan";

  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  // The shot met nothing, so the menu must leave exactly the board it found.
  EXPECT_TRUE(tmux.WaitUntil([&](const std::string&) {
    mismatch = CompareWithCells(CaptureWhole(tmux), moved.kit.Screen);
    return mismatch.empty();
  })) << "the menu left the screen as it was: "
      << mismatch;

  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(tmux.WaitForText("Quit")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  EXPECT_EQ(tmux.ShellExitStatus(), 0) << tmux.Capture();
  const auto modes = tmux.CheckTerminalModes();
  ASSERT_TRUE(modes) << tmux.Capture();
  EXPECT_TRUE(modes->canonical && modes->echo && modes->signals && modes->output_processing) << modes->stty;
}

}  // namespace
}  // namespace reader
