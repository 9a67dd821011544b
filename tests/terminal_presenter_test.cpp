// The cell presenter, tested by its effect: what it sends is fed to a
// small strict terminal model, and the model's cells must look like the
// screen (a blank shows only its background), with nothing sent that a
// terminal would take as a control.
#include "platform/terminal/terminal_presenter.h"
#include "pc/attribute.h"

#include <gtest/gtest.h>

#include <random>

#include "pc/ansi_escape.h"
#include "pc/cp437.h"
#include "tests/presenter_modes.h"
#include "tests/terminal_model.h"

namespace platform {
namespace {

// Drives the presenter and a model terminal side by side: a test edits a screen, PresentText turns
// it into bytes, the model consumes them, and Differences compares the model's cells with the
// screen. The presenter remembers what it sent, so a model has to receive its output from the
// first paint on, or the presenter must be told to forget. Other tests read the bytes themselves,
// for their length, their control bytes or their colour parameters. Random screens come from fixed
// seeds, and most tests repeat for the modes in kModes.
Screen Filled(std::uint8_t ch, std::uint8_t attr) {
  Screen s{};
  for (int i = 0; i < pc::kTextCells; ++i) {
    s[static_cast<std::size_t>(2 * i)] = ch;
    s[static_cast<std::size_t>(2 * i + 1)] = attr;
  }
  return s;
}

// A cell is two bytes, character then attribute, in row order: row 1, column 2 is cell 82, bytes
// 164 and 165. Row and column are not checked, so callers keep them on the screen.
void SetCell(Screen& s, int row, int column, std::uint8_t ch, std::uint8_t attr) {
  s[static_cast<std::size_t>((row * pc::kTextColumns + column) * 2)] = ch;
  s[static_cast<std::size_t>((row * pc::kTextColumns + column) * 2 + 1)] = attr;
}

// A board-like screen: runs of glyphs and blanks in a few colours.
Screen RandomScreen(std::mt19937& rng) {
  Screen s{};
  std::uniform_int_distribution<int> any(0, 255);
  for (int i = 0; i < pc::kTextCells;) {
    // Runs of 1 to 12 cells share one attribute, and a run may carry on into the next row.
    const int run = 1 + any(rng) % 12;
    const auto attr = static_cast<std::uint8_t>(any(rng));
    const bool blank = any(rng) % 3 == 0;
    for (int k = 0; k < run && i < pc::kTextCells; ++k, ++i) {
      // Blank runs cycle through codes 32, 0 and 255, which all look empty, so the presenter meets
      // each kind of blank beside the others.
      s[static_cast<std::size_t>(2 * i)] =
          blank ? static_cast<std::uint8_t>(" \0\xff"[k % 3]) : static_cast<std::uint8_t>(any(rng));
      s[static_cast<std::size_t>(2 * i + 1)] = attr;
    }
  }
  return s;
}

std::string Problems(const TerminalModel& model) {
  std::string out;
  for (const auto& p : model.problems) out += p + "; ";
  return out;
}

// Trailing values left out take their defaults. At 132 columns the end of a screen row is not the
// terminal's right margin, so a newline or an erase has to work away from it.
const PresenterMode kModes[] = {
    {"16 colours", ColorMode::kAnsi16, true, 80},
    {"24-bit", ColorMode::kTrueColor, true, 80},
    {"16 colours, no erase", ColorMode::kAnsi16, false, 80},
    {"24-bit, wide terminal", ColorMode::kTrueColor, true, 132},
    {"16 colours, 8-bit terminal", ColorMode::kAnsi16, true, 80, true},
    {"24-bit, 8-bit terminal, no erase", ColorMode::kTrueColor, false, 80, true},
};

TEST(TerminalPresenter, FullPaintAndEveryLaterPresentShowTheScreen) {
  for (const PresenterMode& mode : kModes) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      std::mt19937 rng(seed);
      TerminalPresenter presenter = MakePresenter(mode);
      TerminalModel model = FreshModel(mode.columns, mode.seven_bit);
      // The screen and the model live through all 40 steps, so a cell the presenter wrongly
      // believes is up to date stays wrong in the model and shows in a comparison.
      Screen screen = RandomScreen(rng);
      std::string out;
      PresentText(presenter, screen, out);
      FeedTerminalModel(model, out);
      ASSERT_EQ(Differences(model, screen), "") << mode.name << " seed " << seed << " full paint";
      // Then changes of every shape: single cells, runs, whole rows.
      std::uniform_int_distribution<int> any(0, 255);
      for (int step = 0; step < 40; ++step) {
        const int changes = 1 + any(rng) % 30;
        for (int k = 0; k < changes; ++k) {
          const int row = any(rng) % pc::kTextRows;
          const int column = any(rng) % pc::kTextColumns;
          // One run in four may be up to 80 cells long, the others at most 3; the loop below cuts
          // a run at the end of its row, so one of 30 from column 70 changes 10 cells.
          const int run = 1 + any(rng) % (any(rng) % 4 == 0 ? 80 : 3);
          const auto attr = static_cast<std::uint8_t>(any(rng));
          for (int c = column; c < std::min(pc::kTextColumns, column + run); ++c) {
            SetCell(screen, row, c, any(rng) % 2 ? ' ' : static_cast<std::uint8_t>(any(rng)), attr);
          }
        }
        out.clear();
        PresentText(presenter, screen, out);
        FeedTerminalModel(model, out);
        ASSERT_EQ(Differences(model, screen), "") << mode.name << " seed " << seed << " step " << step;
      }
      // The model gathers problems over its whole life, so one check here covers the full paint
      // and every step.
      EXPECT_EQ(Problems(model), "") << mode.name << " seed " << seed;
    }
  }
}

// The presenter weighs its cursor moves by lengths it works out without
// making the sequences: they must be the sequences' own, or it picks a
// longer move than it thinks.
TEST(TerminalPresenter, MoveLengthsAreTheSequencesOwn) {
  for (const int n : {1, 2, 9, 10, 25, 80, 99, 100, 132}) {
    EXPECT_EQ(pc::CsiCountLength(n), pc::CsiCount(n, 'C').size()) << n;
    for (const int column : {1, 2, 10, 80, 132}) {
      EXPECT_EQ(pc::CursorToLength(n, column), pc::CursorTo(n, column).size()) << n << ";" << column;
    }
  }
}

TEST(TerminalPresenter, ForgetTerminalRepaintsEverything) {
  std::mt19937 rng(9);
  TerminalPresenter presenter;
  const Screen screen = RandomScreen(rng);
  std::string out;
  PresentText(presenter, screen, out);
  // Without this the second present of the same screen would send nothing, because the presenter
  // would take the terminal to be up to date.
  ForgetTerminal(presenter);
  // Whatever the terminal showed (here: garbage), the repaint is whole.
  TerminalModel model = FreshModel();
  // The garbage also leaves a red on green pen and a moved cursor, so the repaint cannot rely on
  // either being at its starting state.
  FeedTerminalModel(model, "\x1b[31;42mgarbage everywhere\x1b[12;30Hmore");
  out.clear();
  PresentText(presenter, screen, out);
  FeedTerminalModel(model, out);
  EXPECT_EQ(Differences(model, screen), "");
  EXPECT_EQ(Problems(model), "");
}

TEST(TerminalPresenter, OneChangedCellSendsOnlyThatCell) {
  struct Case {
    int row, column;
    std::uint8_t ch, attr;
  };
  // The cells include the first, the last and one at the right margin, where a terminal's wrapping
  // matters; code 0x01 must come out as a glyph, not as a control byte.
  const Case cases[] = {
      {0, 0, 'A', 0x1E}, {12, 40, 0xDB, 0x0C}, {24, 79, '*', 0x8F}, {24, 0, 0x01, 0x70}, {5, 79, 0xC4, 0x07}};
  for (const PresenterMode& mode : kModes) {
    for (const Case& c : cases) {
      TerminalPresenter presenter = MakePresenter(mode);
      Screen screen = Filled(' ', 0x17);
      std::string out;
      PresentText(presenter, screen, out);
      TerminalModel model = FreshModel(mode.columns, mode.seven_bit);
      FeedTerminalModel(model, out);
      SetCell(screen, c.row, c.column, c.ch, c.attr);
      out.clear();
      PresentText(presenter, screen, out);
      // The full paint has already raised the counter, so only the difference belongs to the
      // change.
      const std::size_t glyphs_before = model.glyphs_written;
      FeedTerminalModel(model, out);
      EXPECT_EQ(model.glyphs_written - glyphs_before, 1u) << mode.name << " at " << c.row << "," << c.column;
      EXPECT_EQ(Differences(model, screen), "") << mode.name;
      if (mode.color == ColorMode::kAnsi16) {
        // A full cursor address, a reset with both colours and a three-byte glyph fit exactly: 8 +
        // 10 + 3 for the cell at 12,40. The message drops the first byte, and is built only on
        // failure, when there are over 21 bytes for substr to work on.
        EXPECT_LE(out.size(), 21u) << "at " << c.row << "," << c.column << ": " << out.substr(1);
      }
      // Nothing changed since: nothing to send.
      out.clear();
      PresentText(presenter, screen, out);
      EXPECT_EQ(out, "") << mode.name;
    }
  }
}

TEST(TerminalPresenter, EveryCodeGoesOutAsItsGlyphAndNeverAsAControl) {
  for (const PresenterMode& mode : kModes) {
    // All 256 codes in every attribute, in order, so every code sits at
    // many places and next to every other kind of cell.
    Screen screen{};
    // Code and attribute both repeat every 256 cells, so code c always carries attribute 7c mod
    // 256: code 40 has 280 - 256 = 24. As 256 is three rows and 16 columns, each repeat lands in
    // other columns.
    for (int i = 0; i < pc::kTextCells; ++i) {
      screen[static_cast<std::size_t>(2 * i)] = static_cast<std::uint8_t>(i % 256);
      screen[static_cast<std::size_t>(2 * i + 1)] = static_cast<std::uint8_t>((i * 7) % 256);
    }
    TerminalPresenter presenter = MakePresenter(mode);
    std::string out;
    PresentText(presenter, screen, out);
    TerminalModel model = FreshModel(mode.columns, mode.seven_bit);
    FeedTerminalModel(model, out);
    EXPECT_EQ(Problems(model), "") << mode.name;
    for (int code = 0; code < 256; ++code) {
      // The first 256 cells hold the codes in order, so code 100 is read at row 1, column 20.
      const ModelCell& cell = model.At(code / pc::kTextColumns, code % pc::kTextColumns);
      if (pc::IsBlankGlyph(static_cast<std::uint8_t>(code))) {
        // Code 255 is a no-break space in CP437, so either kind of space is accepted for a blank.
        EXPECT_TRUE(cell.ch == U' ' || cell.ch == U'\u00A0') << "code " << code;
      } else {
        EXPECT_EQ(static_cast<std::uint32_t>(cell.ch),
                  static_cast<std::uint32_t>(ShownGlyph(model, static_cast<std::uint8_t>(code))))
            << mode.name << ": code " << code;
      }
    }
    // Outside escape sequences, only CR, LF and BS move the cursor.
    for (std::size_t i = 0; i < out.size(); ++i) {
      // Where plain char is signed, UTF-8 bytes from 0x80 up would be negative and pass for
      // control bytes below 0x20.
      const auto b = static_cast<unsigned char>(out[i]);
      EXPECT_FALSE(b == 0x7F || (b < 0x20 && b != 0x1B && b != '\r' && b != '\n' && b != '\b'))
          << mode.name << ": control byte " << int(b) << " at " << i;
      if (mode.seven_bit) {
        EXPECT_LT(b, 0x80) << mode.name << ": byte " << int(b) << " at " << i;
      }
    }
  }
}

TEST(TerminalPresenter, ColoursFollowTheModeAndBrightIsNeverBold) {
  struct Case {
    std::uint8_t color;
    const char* ansi_fg;
    const char* ansi_bg;
    const char* rgb_fg;
  };
  // The PC numbers blue 1 and red 4, ANSI the other way round, hence 34 and 31. Backgrounds keep
  // three bits, so 8 gives 40 and 14 gives 43, as 6 would.
  const Case cases[] = {
      {0, "30", "40", "38;2;0;0;0"},        {1, "34", "44", "38;2;0;0;170"},   {3, "36", "46", "38;2;0;170;170"},
      {4, "31", "41", "38;2;170;0;0"},      {6, "33", "43", "38;2;170;85;0"},  {7, "37", "47", "38;2;170;170;170"},
      {8, "90", "40", "38;2;85;85;85"},     {9, "94", "44", "38;2;85;85;255"}, {14, "93", "43", "38;2;255;255;85"},
      {15, "97", "47", "38;2;255;255;255"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ForegroundParameters(ColorMode::kAnsi16, c.color), c.ansi_fg) << int(c.color);
    EXPECT_EQ(BackgroundParameters(ColorMode::kAnsi16, c.color), c.ansi_bg) << int(c.color);
    EXPECT_EQ(ForegroundParameters(ColorMode::kTrueColor, c.color), c.rgb_fg) << int(c.color);
  }
  // A blinking bright cell: SGR 5 for the blink, 9x for the brightness.
  TerminalPresenter presenter;
  // 0x9E is the blink bit, background 1 and foreground 14, which become 5, 44 and 93.
  Screen screen = Filled('x', 0x9E);
  std::string out;
  PresentText(presenter, screen, out);
  EXPECT_NE(out.find("\x1b[0;93;44;5m"), std::string::npos) << out.substr(0, 40);
  EXPECT_EQ(out.find(";1;"), std::string::npos);
}

TEST(TerminalPresenter, ABlankTakesOnlyItsBackground) {
  TerminalPresenter presenter;
  Screen screen = Filled(' ', 0x1F);
  std::string out;
  PresentText(presenter, screen, out);
  // A new foreground or blink on blanks shows nothing new.
  screen = Filled(0, 0x9A);
  out.clear();
  PresentText(presenter, screen, out);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace platform
