// A tiny program on the terminal display for the end-to-end tests. It
// shows all 256 codes in colours (code i at cell i, foreground i mod 16,
// background (i / 16) mod 8, blinking from code 240 on), "READY" on row 6,
// and polls for keys as the magazine's loops do, echoing each key byte in
// hexadecimal on rows 8 and 9 and counting them on row 11 ("KEYS n").
// Keys: x ends with exit code 42; e ends early with code 7 and a report;
// p shows a picture (left half red, right half blue); t shows the text
// again; Ctrl-C in the poll ends with 255 as it does in the magazine.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/program_exit.h"
#include "platform/runner/program_runner.h"

namespace {

using pc::kTextColumns;

constexpr int kEchoRow = 7;  // 0-based
constexpr int kCountRow = 10;
constexpr int kMaxEchoed = 52;

void Put(std::array<std::uint8_t, pc::kTextBytes>& text, int row, int column, const std::string& s, std::uint8_t attr) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto at = static_cast<std::size_t>((row * kTextColumns + column) * 2) + 2 * i;
    if (at + 1 >= text.size()) return;
    text[at] = static_cast<std::uint8_t>(s[i]);
    text[at + 1] = attr;
  }
}

pc::PixelFrame HalfAndHalf() {
  pc::PixelFrame frame;
  frame.width = 320;
  frame.height = 200;
  frame.pixels.resize(320 * 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) frame.pixels[static_cast<std::size_t>(y * 320 + x)] = x < 160 ? 0xFF0000 : 0x0000FF;
  return frame;
}

using TextBuffer = std::array<std::uint8_t, pc::kTextBytes>;

int RunProbe(platform::Console& console, TextBuffer& text) {
  for (int i = 0; i < pc::kTextCells; ++i) {
    text[static_cast<std::size_t>(2 * i)] = ' ';
    text[static_cast<std::size_t>(2 * i + 1)] = 0x07;
  }
  for (int code = 0; code < 256; ++code) {
    text[static_cast<std::size_t>(2 * code)] = static_cast<std::uint8_t>(code);
    text[static_cast<std::size_t>(2 * code + 1)] =
        static_cast<std::uint8_t>((code % 16) | ((code / 16) % 8) << 4 | (code >= 240 ? 0x80 : 0));
  }
  Put(text, 5, 0, "READY", 0x07);
  Put(text, kCountRow, 0, "KEYS 0", 0x07);
  console.AttachText(text);
  console.SetCursorShape(pc::kCursorHidden);
  int count = 0;
  for (;;) {
    while (!console.KeyWaiting()) {
    }
    if (console.PeekKey() == 3) throw platform::ProgramExit{255, {}};
    const std::uint8_t key = console.ReadKey();
    if (count < kMaxEchoed) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", key);
      Put(text, kEchoRow + count / 26, (count % 26) * 3, hex, 0x07);
    }
    ++count;
    Put(text, kCountRow, 0, "KEYS " + std::to_string(count) + "   ", 0x07);
    if (key == 'x') return 42;
    if (key == 'e') throw platform::ProgramExit{7, "probe stopped early\r\n"};
    if (key == 'p') console.ShowPixels(HalfAndHalf());
    if (key == 't') console.AttachText(text);
  }
}

}  // namespace

int main(int, char** argv) {
  // The screen outlives the run: the display presents it once more on the
  // way out.
  TextBuffer text{};
  platform::NameProgram(argv[0], "terminal_probe");
  return platform::RunProgram(platform::ProgramKind::kTextProgram, std::nullopt,
                              [&](platform::Console& console) { return RunProbe(console, text); });
}
