// Screens of any cells, one after another, through the terminal presenter
// into the strict test terminal, as UTF-8 and as seven bits on a terminal
// in 8-bit mode, in both colour modes, with a terminal forgotten now and
// then. After every present the terminal must show exactly the screen (a
// blank only its background), and it must have seen nothing it would take
// as a control: no stray C0 byte, no C1 byte, no unknown sequence.
#include <array>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "pc/attribute.h"
#include "pc/cp437.h"
#include "platform/terminal/seven_bit_glyphs.h"
#include "platform/terminal/terminal_presenter.h"
#include "tests/terminal_model.h"

namespace {

using Screen = std::array<std::uint8_t, pc::kTextBytes>;

char32_t Shown(bool seven_bit, std::uint8_t code) {
  if (!seven_bit) return pc::Cp437ToUnicode(code);
  const platform::SevenBitGlyph glyph = platform::SevenBitGlyphOf(code);
  return glyph.dec_graphics ? platform::DecGraphicsToUnicode(glyph.ch) : static_cast<char32_t>(glyph.ch);
}

void CheckShows(const platform::TerminalModel& model, const Screen& screen, bool seven_bit) {
  for (int i = 0; i < pc::kTextCells; ++i) {
    const std::uint8_t ch = screen[static_cast<std::size_t>(2 * i)];
    const std::uint8_t attr = screen[static_cast<std::size_t>(2 * i + 1)];
    const platform::ModelCell& cell = model.At(i / pc::kTextColumns, i % pc::kTextColumns);
    FUZZ_CHECK(cell.background == ((attr >> 4) & 7), "a cell shows another background");
    if (pc::IsBlankGlyph(ch)) {
      FUZZ_CHECK(cell.ch == U' ' || cell.ch == U'\u00A0', "a blank shows a character");
      continue;
    }
    FUZZ_CHECK(cell.ch == Shown(seven_bit, ch), "a cell shows another character");
    FUZZ_CHECK(cell.foreground == (attr & 15), "a cell shows another foreground");
    FUZZ_CHECK(cell.blink == ((attr & 0x80) != 0), "a cell blinks or not against its attribute");
  }
}

}  // namespace

// Input: a mode byte (bit 0 seven bits, bit 1 24-bit colour, bit 2 no
// erase), then changes: each three bytes (a cell number's low byte and
// high bits, a character, an attribute), a cell number of 4095 in the top
// bits presents, one of 4094 forgets the terminal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool seven_bit = data[0] & 1;
  platform::TerminalPresenter presenter;
  presenter.seven_bit = seven_bit;
  presenter.color_mode = (data[0] & 2) ? platform::ColorMode::kTrueColor : platform::ColorMode::kAnsi16;
  presenter.erase_fills_background = !(data[0] & 4);
  platform::TerminalModel model = platform::MakeTerminalModel(80, 25);
  model.eight_bit = seven_bit;
  platform::FeedTerminalModel(model, "\x1b[?7l");
  Screen screen{};
  auto present = [&] {
    std::string out;
    platform::PresentText(presenter, screen, out);
    for (const char c : out) {
      const auto b = static_cast<unsigned char>(c);
      FUZZ_CHECK(!seven_bit || b < 0x80, "a byte of 80h or more to a terminal without UTF-8");
    }
    platform::FeedTerminalModel(model, out);
    FUZZ_CHECK(model.problems.empty(), model.problems.empty() ? "" : model.problems.front().c_str());
    CheckShows(model, screen, seven_bit);
  };
  present();
  for (std::size_t at = 1; at + 3 <= size; at += 3) {
    const int number = data[at] | ((data[at + 1] & 0x0F) << 8);
    if (number == 4095) {
      present();
      continue;
    }
    if (number == 4094) {
      platform::ForgetTerminal(presenter);
      // Whatever the terminal showed is scrambled, as after a resize.
      platform::FeedTerminalModel(model, "\x1b[31;42m\x1b[5;5Hstale\x1b[0m");
      continue;
    }
    const int cell = number % pc::kTextCells;
    screen[static_cast<std::size_t>(2 * cell)] = data[at + 2];
    screen[static_cast<std::size_t>(2 * cell + 1)] =
        static_cast<std::uint8_t>((data[at + 1] & 0xF0) | ((data[at + 2] * 7) & 0x0F));
  }
  present();
  return 0;
}
