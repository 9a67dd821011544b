// A small program for the window tests, run on the real display code:
//   window_probe        text: every code in many colours; each key byte read
//                       is echoed on the bottom row; q ends it with the key
//                       bytes as its report
//   window_probe pixels a 320x200 pattern in a graphics mode; any key ends it
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/program_exit.h"
#include "platform/runner/program_runner.h"

namespace {

constexpr int kEchoRow = 24;

void WriteText(std::array<std::uint8_t, pc::kTextBytes>& cells, int row, int col, const std::string& text,
               std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size() && col + static_cast<int>(i) < pc::kTextColumns; ++i) {
    const int at = (row * pc::kTextColumns + col + static_cast<int>(i)) * 2;
    cells[at] = static_cast<std::uint8_t>(text[i]);
    cells[at + 1] = attr;
  }
}

using TextCells = std::array<std::uint8_t, pc::kTextBytes>;

int RunText(platform::Console& console, TextCells& cells) {
  // Rows 0-15: every code, in every steady attribute across the rows.
  for (int cell = 0; cell < 16 * pc::kTextColumns; ++cell) {
    cells[cell * 2] = static_cast<std::uint8_t>(cell);
    cells[cell * 2 + 1] = static_cast<std::uint8_t>((cell / 5) & 0x7F);
  }
  WriteText(cells, 20, 2, "Window probe: keys are echoed below, q ends.", 0x1E);
  console.AttachText(pc::TextMemory(cells));
  console.SetCursorShape(pc::kCursorHidden);
  std::string report = "keys:";
  int col = 0;
  for (;;) {
    const std::uint8_t key = console.ReadKey();
    if (key == 'q') throw platform::ProgramExit{0, report + "\n"};
    report += " " + std::to_string(key);
    const std::string echo = std::to_string(key) + " ";
    WriteText(cells, kEchoRow, col, echo, 0x0A);
    col = (col + static_cast<int>(echo.size())) % 70;
  }
}

int RunPixels(platform::Console& console) {
  pc::PixelFrame frame;
  frame.width = 320;
  frame.height = 200;
  frame.pixels.resize(320 * 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // Stripes one dot wide show any dot lost or doubled in the stretch.
      const std::uint32_t stripe = ((x ^ y) & 1) ? 0xFFFFFF : 0x000000;
      frame.pixels[y * 320 + x] =
          (x < 160) ? stripe
                    : (static_cast<std::uint32_t>(x * 255 / 319) << 16 | static_cast<std::uint32_t>(y) << 8 | 0x40);
    }
  }
  console.ShowPixels(frame);
  console.ReadKey();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool pixels = argc > 1 && std::strcmp(argv[1], "pixels") == 0;
  // The text memory outlives the run: the snapshot reads it after the
  // program has ended, however it ended.
  TextCells cells{};
  platform::NameProgram(argv[0], "window_probe");
  if (pixels) return platform::RunProgram(platform::ProgramKind::kPictureProgram, std::nullopt, RunPixels);
  return platform::RunProgram(platform::ProgramKind::kTextProgram, std::nullopt,
                              [&cells](platform::Console& console) { return RunText(console, cells); });
}
