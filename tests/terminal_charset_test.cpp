// Terminals that do not decode UTF-8: how the probe's answer is picked out
// of the input, and what the screen's glyphs become in seven bits.
#include <gtest/gtest.h>

#include <string>

#include "pc/cp437.h"
#include "platform/terminal/seven_bit_glyphs.h"
#include "platform/terminal/terminal_presenter.h"
#include "platform/terminal/utf8_probe.h"
#include "tests/terminal_model.h"

namespace platform {
namespace {

// Each case starts with a fresh ProbeScan, feeds its reads in order and then ends the scan. The
// bytes that reach keys must be the input minus the reports, in the order they were typed, however
// the reads were cut.
TEST(Utf8Probe, TheAnswersAreTakenOutOfTheInputAndTheKeysAroundThemKept) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;  // as the input arrives
    bool answered;
    // The second number of the ESC [ row ; column R report; compared only when answered is true.
    int column;
    std::string keys;
    bool margins = false;  // mode 69 can be set
  };
  // In "split anywhere" the first three reads could still turn out to be keys, so they have to be
  // held back: keys must end up empty once "2R" completes the report. For mode 69, a report value
  // of 1 (set) or 2 (reset) means margins can be set, while 0 (unknown) and 4 (fixed off) mean
  // they can't.
  const Case cases[] = {
      {"a UTF-8 terminal", {"\x1b[1;2R"}, true, 2, ""},
      {"an 8-bit terminal", {"\x1b[1;3R"}, true, 3, ""},
      {"8-bit CSI",
       {"\x9b"
        "1;3R"},
       true,
       3,
       ""},
      {"split anywhere", {"\x1b", "[1", ";", "2R"}, true, 2, ""},
      {"keys typed before and after", {"ab\x1b[1;2Rc"}, true, 2, "abc"},
      {"an arrow key before it", {"\x1b[A\x1b[1;3R"}, true, 3, "\x1b[A"},
      {"an Esc key right before it", {"\x1b\x1b[1;2R"}, true, 2, "\x1b"},
      {"a modified F3 the user typed is no answer", {"\x1b[1;5Rq"}, true, 5, "q"},
      {"only the first answer is taken", {"\x1b[1;2R\x1b[1;3R"}, true, 2, "\x1b[1;3R"},
      {"no answer: keys and a lone Esc go through", {"x\x1b"}, false, 0, "x\x1b"},
      {"a cut answer goes through as keys", {"\x1b[1;"}, false, 0, "\x1b[1;"},
      {"margins that can be set, reset now", {"\x1b[?69;2$y\x1b[1;2R"}, true, 2, "", true},
      {"margins set now", {"x\x1b[?69;1$y", "y\x1b[1;3R"}, true, 3, "xy", true},
      {"margins in 8-bit CSI",
       {"\x9b?69;2$y\x9b"
        "1;2R"},
       true,
       2,
       "",
       true},
      {"margins fixed off", {"\x1b[?69;4$y\x1b[1;2R"}, true, 2, ""},
      {"the mode unknown", {"\x1b[?69;0$y\x1b[1;2R"}, true, 2, ""},
      {"another mode's report is taken out too", {"\x1b[?7;1$y\x1b[1;2R"}, true, 2, ""},
  };
  for (const Case& c : cases) {
    ProbeScan scan;
    std::string keys;
    for (const std::string& read : c.reads) ScanProbeAnswer(scan, read, keys);
    // Releases what the scan still holds. Without it the lone Esc and the cut "ESC [ 1 ;" would
    // never reach keys, as no later byte comes to settle them.
    EndProbeScan(scan, keys);
    EXPECT_EQ(scan.answered, c.answered) << c.name;
    if (c.answered) {
      EXPECT_EQ(scan.column, c.column) << c.name;
    }
    EXPECT_EQ(keys, c.keys) << c.name;
    EXPECT_EQ(scan.margins_settable, c.margins) << c.name;
  }
}

TEST(Utf8Probe, TheProbeHoldsNoC1Byte) {
  // The cast matters where char is signed: a byte such as 9Bh would otherwise compare as negative
  // and slip past the range check.
  for (const char c : kUtf8Probe)
    EXPECT_FALSE(static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) < 0xA0);
}

TEST(SevenBitGlyphs, EveryCodeHasAPrintableStandInAndLinesAreDrawnAsLines) {
  for (int code = 0; code < 256; ++code) {
    const SevenBitGlyph glyph = SevenBitGlyphOf(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(glyph.ch >= 0x20 && glyph.ch < 0x7F) << "code " << code;
    // No glyph is left without its own stand-in ('?' is only for ? and ¿).
    const char32_t unicode = pc::Cp437ToUnicode(static_cast<std::uint8_t>(code));
    if (unicode != U'?' && unicode != U'¿') {
      EXPECT_NE(glyph.ch, '?') << "code " << code;
    }
    // 60h to 7Eh is where the DEC graphics set puts its symbols in place of ASCII; below that a
    // code would come out as an ordinary character.
    if (glyph.dec_graphics) {
      EXPECT_TRUE(glyph.ch >= 0x60 && glyph.ch <= 0x7E) << "code " << code;
    }
  }
  struct Case {
    char32_t glyph;
    char32_t shown;  // on a VT100-class terminal
  };
  // Double lines fold into single ones: ═ gives a DEC graphics code that maps back to ─. Ü has no
  // such symbol, so its plain letter U is compared directly. Each glyph listed must exist in code
  // page 437, as the lookup result is dereferenced unchecked.
  for (const Case& c : {Case{U'═', U'─'}, Case{U'╛', U'┘'}, Case{U'╝', U'┘'}, Case{U'├', U'├'}, Case{U'▒', U'▒'},
                        Case{U'Ü', U'U'}, Case{U'°', U'°'}, Case{U'A', U'A'}}) {
    const SevenBitGlyph glyph = SevenBitGlyphOf(*pc::UnicodeToCp437(c.glyph));
    const char32_t shown = glyph.dec_graphics ? DecGraphicsToUnicode(glyph.ch) : static_cast<char32_t>(glyph.ch);
    EXPECT_EQ(static_cast<std::uint32_t>(shown), static_cast<std::uint32_t>(c.shown)) << pc::EncodeUtf8(c.glyph);
  }
}

TEST(SevenBitGlyphs, UTF8OnAnEightBitTerminalWouldOpenControlsWhereSevenBitsNeverDo) {
  // The frame's ═ is E2 95 90: 90h is DCS to an 8-bit terminal; ╛ ends in
  // 9Bh, CSI. The same screen in seven bits reaches it as plain cells.
  std::array<std::uint8_t, pc::kTextBytes> screen{};
  // Cells are character and attribute pairs. The codes cycle through all 256 values under one
  // constant attribute, so only the glyphs vary.
  for (int i = 0; i < pc::kTextCells; ++i) {
    screen[static_cast<std::size_t>(2 * i)] = static_cast<std::uint8_t>(i % 256);
    screen[static_cast<std::size_t>(2 * i + 1)] = 0x1E;
  }
  // The UTF-8 pass must report C1 controls, which proves the model notices them; otherwise a clean
  // seven-bit pass would mean nothing.
  for (const bool seven_bit : {false, true}) {
    TerminalPresenter presenter;
    presenter.seven_bit = seven_bit;
    std::string out;
    PresentText(presenter, screen, out);
    TerminalModel model = MakeTerminalModel(80, 25);
    model.eight_bit = true;
    // Auto-wrap goes off first, because a glyph's two or three UTF-8 bytes can fill several cells
    // here and push a row past column 80.
    FeedTerminalModel(model, "\x1b[?7l" + out);
    bool c1 = false;
    // Other kinds of problem are ignored; a single C1 report is enough.
    for (const std::string& problem : model.problems) c1 = c1 || problem.find("C1 control") != std::string::npos;
    EXPECT_EQ(c1, !seven_bit) << (seven_bit ? "seven bits" : "UTF-8");
  }
}

}  // namespace
}  // namespace platform
