// Start-up, the title loop and shutdown, run in-process on a headless PC.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/console.h"
#include "platform/program_exit.h"
#include "reader/cannon.h"
#include "reader/score.h"
#include "reader/start_up.h"
#include "reader/table_of_contents.h"

namespace reader {
namespace {

// Runs the reader in-process against a GameFixture's scripted keys and checks the screen, game
// state, exit code and keys left over. RunMagazine calls StartUp, MainLoop and ShutDown in that
// order and turns a thrown ProgramExit into an Outcome, and LoopRun wraps that with a data file in
// place. The data file is opened by relative name, so an InDirectory has to be alive during the
// run. An arrow key takes two bytes in a script, kExt and then its scan code, and a script that
// runs dry ends with code 255.
constexpr std::uint8_t kEsc = 27, kEnter = 13, kExt = 0, kLeft = 75, kRight = 77;

// Runs in a directory of its own, made for the test and removed after it.
class InDirectory {
 public:
  InDirectory() {
    // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char dir[] = "/tmp/game-loop-XXXXXX";
    dir_ = mkdtemp(dir);
    // With a null buffer getcwd allocates the result itself, which is why it is freed once copied.
    char* here = ::getcwd(nullptr, 0);
    back_ = here;
    std::free(here);
    EXPECT_EQ(::chdir(dir_.c_str()), 0);
  }
  // Steps back out before removing anything. A test may have made ZAVOVU.EXE as a file or as a
  // directory, so both removals are tried and the one that does not fit simply fails.
  ~InDirectory() {
    EXPECT_EQ(::chdir(back_.c_str()), 0);
    ::unlink((dir_ + "/ZAVOVU.EXE").c_str());
    ::rmdir((dir_ + "/ZAVOVU.EXE").c_str());
    ::rmdir(dir_.c_str());
  }
  void MakeDataFile() const {
    const int fd = ::open("ZAVOVU.EXE", O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ::close(fd);
  }

 private:
  std::string dir_, back_;
};

struct Outcome {
  bool ended_normally = false;
  // Stays -1 when no ProgramExit was thrown, so a normal end is not mistaken for an exit with code
  // 0.
  int exit_code = -1;
  std::string report;
};

// Without the loop the run stops after StartUp and leaves the data file open for the caller to
// close. A ProgramExit from any step skips the ones after it, ShutDown included.
Outcome RunMagazine(GameFixture& f, bool with_loop = true) {
  Outcome out;
  try {
    StartUp(f.magazine);
    if (with_loop) {
      MainLoop(f.magazine);
      ShutDown(f.magazine);
    }
    out.ended_normally = true;
  } catch (const platform::ProgramExit& exit) {
    out.exit_code = exit.code;
    out.report = exit.report;
  }
  return out;
}

TEST(StartUp, DrawsTheBoardWithItsBlanksDimmed) {
  InDirectory dir;
  dir.MakeDataFile();
  GameFixture f({}, false);
  f.kit.CurrentAttr = 0x5A;  // whatever the machine left
  ASSERT_TRUE(RunMagazine(f, false).ended_normally);
  EXPECT_EQ(f.magazine.game.CannonX, 37);
  EXPECT_EQ(f.magazine.game.Score, 0);
  EXPECT_EQ(f.magazine.game.Screen, &f.kit.Screen);
  EXPECT_EQ(f.pc.inner().cursor_shape(), pc::kCursorHidden);
  GameFixture board;  // expanded and dimmed by the fixture
  EXPECT_TRUE(SameScreen(f.kit.Screen, board.kit.Screen)) << FirstDifference(f.kit.Screen, board.kit.Screen);
  EXPECT_EQ(f.magazine.contents.MenuTable[2].ItemCount, 8);
  // MenuTable and Items count from 0 but FindContentsEntry counts from 1, so [1] and [4] are menu
  // 2, item 5.
  EXPECT_EQ(f.magazine.contents.MenuTable[1].Items[4].View(), FindContentsEntry(2, 5)->title);
  EXPECT_GE(f.magazine.file.Handle, 0);
  ::close(f.magazine.file.Handle);
}

TEST(StartUp, DimsOnlyBlanksOnBlack) {
  struct Case {
    std::uint8_t ch, attr, after;
  };
  // Only character 32 with a zero high nibble changes: 0x0A becomes 0x00, while 0x8A keeps its
  // value because the blink bit is set. Character 0 is not treated as a blank here.
  const std::vector<Case> cases = {
      {32, 0x0A, 0x00}, {32, 0x0F, 0x00}, {32, 0x66, 0x66},   {32, 0x18, 0x18}, {32, 0x10, 0x10},
      {32, 0x17, 0x17}, {32, 0x8A, 0x8A}, {0xDB, 0x0C, 0x0C}, {0, 0x07, 0x07},
  };
  GameFixture f({}, false);
  for (std::size_t i = 0; i < cases.size(); ++i) f.kit.Screen[i] = {cases[i].ch, cases[i].attr};
  DimBlanks(f.magazine.kit.Screen);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(f.kit.Screen[i].Attr, cases[i].after) << int{cases[i].ch} << "/" << int{cases[i].attr};
    EXPECT_EQ(f.kit.Screen[i].Char, cases[i].ch);
  }
}

TEST(StartUp, DataFileFailuresStopWithTheirDosError) {
  struct Case {
    const char* name;
    bool file, directory;
    int code;
  };
  for (const Case& c : {Case{"missing", false, false, 2}, Case{"a directory", false, true, 5}}) {
    InDirectory dir;
    if (c.directory) {
      ASSERT_EQ(::mkdir("ZAVOVU.EXE", 0755), 0);
    }
    GameFixture f({}, false);
    const Outcome out = RunMagazine(f);
    EXPECT_EQ(out.exit_code, c.code) << c.name;
    char number[8];
    // Pads to three digits, so code 2 must be reported as "Runtime error 002".
    std::snprintf(number, sizeof number, "%03d", c.code);
    EXPECT_TRUE(std::regex_match(
        out.report, std::regex(std::string("Runtime error ") + number + " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
        << c.name << ": " << out.report;
    // The board stays and the cursor stays hidden: no shutdown step ran.
    GameFixture board;
    EXPECT_TRUE(SameScreen(f.kit.Screen, board.kit.Screen)) << c.name;
    EXPECT_EQ(f.pc.inner().cursor_shape(), pc::kCursorHidden) << c.name;
  }
}

// Runs the title loop from start-up until the keys run out.
struct LoopRun {
  GameFixture f;
  Outcome out;
  explicit LoopRun(std::vector<std::uint8_t> keys) : f(std::move(keys), false) {
    InDirectory dir;
    dir.MakeDataFile();
    out = RunMagazine(f);
    // The handle is still open when the keys ran out, but is -1 after a normal ShutDown, which has
    // already closed it.
    if (f.magazine.file.Handle >= 0) ::close(f.magazine.file.Handle);
  }
};

TEST(MainLoop, DrawsScoreAndCannonThenWaits) {
  LoopRun run({});
  EXPECT_EQ(run.out.exit_code, 255) << "the headless keys ran out";
  GameFixture want;
  DrawScore(want.magazine.kit, want.magazine.game.Score);
  DrawCannon(want.magazine.kit, 37);
  EXPECT_TRUE(SameScreen(run.f.kit.Screen, want.kit.Screen)) << FirstDifference(run.f.kit.Screen, want.kit.Screen);
}

TEST(MainLoop, IgnoresKeysOtherThanEnterLeftAndRight) {
  LoopRun idle({});
  // The last byte, 10, is a line feed and must not pass for Enter, which is 13.
  LoopRun run({'a', ' ', kEsc, '5', kExt, 72, kExt, 80, kExt, 71, 10});
  EXPECT_EQ(run.out.exit_code, 255);
  EXPECT_EQ(run.f.magazine.game.CannonX, 37);
  EXPECT_TRUE(SameScreen(run.f.kit.Screen, idle.f.kit.Screen)) << FirstDifference(run.f.kit.Screen, idle.f.kit.Screen);
  EXPECT_TRUE(run.f.pc.waits().empty()) << "no shot was fired";
}

TEST(MainLoop, MovesTheCannonAndFires) {
  // Right, then Enter: the shot climbs column 44 and hits light cyan on
  // row 17, then the ARTICLES menu opens and Esc closes it.
  LoopRun run({kExt, kRight, kEnter, kEsc});
  EXPECT_EQ(run.out.exit_code, 255);
  EXPECT_EQ(run.f.magazine.game.CannonX, 40);
  EXPECT_EQ(run.f.magazine.game.Score, 100);
  // The hit cell keeps its block character and only its attribute goes to black on black, which is
  // what makes it vanish.
  EXPECT_EQ(run.f.At(17, 44).Attr, 0x00);
  EXPECT_EQ(run.f.At(17, 44).Char, 0xDB);
  const auto& reads = run.f.pc.screens_at_reads;
  ASSERT_GE(reads.size(), 4u);
  // The fourth read is the menu waiting for Esc. The column is 40 - 25 = 15 by integer division,
  // and this 40 belongs to the centring of the box, not to CannonX.
  EXPECT_EQ(CellAt(reads[3], 2, 40 - 51 / 2)->Char, 'K') << "the ARTICLES menu was open";
  LoopRun back({kExt, kLeft});
  EXPECT_EQ(back.f.magazine.game.CannonX, 34);
}

TEST(MainLoop, CtrlCInThePollEndsWithoutShutdown) {
  LoopRun run({kExt, kRight, 3, kEnter});
  EXPECT_EQ(run.out.exit_code, 255);
  EXPECT_TRUE(run.out.report.empty());
  // Code 255 also means the keys ran out, so this count tells the two apart: Right used two of the
  // four bytes, leaving 3 and Enter.
  EXPECT_EQ(run.f.pc.inner().KeysLeft(), 2u) << "the poll saw Ctrl-C waiting and did not read on";
  EXPECT_EQ(run.f.pc.inner().cursor_shape(), pc::kCursorHidden);
}

TEST(MainLoop, QuitFromTheQuitMenuEndsNormally) {
  std::vector<std::uint8_t> keys;
  for (int i = 0; i < 8; ++i) keys.insert(keys.end(), {kExt, kRight});  // 37 -> 61, under QUIT
  keys.insert(keys.end(), {kEnter, kEsc, kEnter, kEnter});              // Esc only closes; then Quit
  LoopRun run(keys);
  EXPECT_TRUE(run.out.ended_normally);
  EXPECT_EQ(run.f.magazine.game.CannonX, 61);
  // The last Enter is the final byte, so a loop needing one more key would have thrown instead of
  // ending normally.
  EXPECT_EQ(run.f.pc.inner().KeysLeft(), 0u);
  EXPECT_EQ(run.f.pc.inner().cursor_shape(), pc::kCursorUnderline);
  EXPECT_EQ(run.f.magazine.file.Handle, -1) << "closed at shutdown";
  // The menu put the board back: no box on the top rows.
  for (int col = 1; col <= 80; ++col) EXPECT_NE(run.f.At(1, col).Attr, 0x01) << col;
}

}  // namespace
}  // namespace reader
