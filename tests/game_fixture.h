// A fresh magazine on a headless PC for the title board's tests: the board
// drawn as at start-up (without the data file), and a console that keeps a
// copy of the screen at every key read, so a test can see what a menu
// showed while it waited.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_console.h"
#include "reader/contents.h"
#include "reader/magazine.h"
#include "reader/title_loop.h"

namespace reader {

// What the program said its screen shows (platform::Console::DescribeScreen).
struct ScreenDescription {
  std::string what, announce, text;
};

class RecordingConsole final : public platform::Console {
 public:
  explicit RecordingConsole(std::vector<std::uint8_t> keys) : inner_(std::move(keys)) {}

  void AttachText(pc::TextMemory cells) override {
    text_ = cells.data();
    inner_.console().AttachText(cells);
  }
  void SetCursorShape(std::uint16_t shape) override { inner_.console().SetCursorShape(shape); }
  void ShowPixels(const pc::PixelFrame& frame) override { inner_.console().ShowPixels(frame); }
  bool KeyWaiting() override { return inner_.console().KeyWaiting(); }
  std::uint8_t PeekKey() override { return inner_.console().PeekKey(); }
  std::uint8_t ReadKey() override {
    screens_at_reads.push_back(Current());
    return inner_.console().ReadKey();
  }
  void Wait(std::uint32_t microseconds) override {
    if (record_waits) screens_at_waits.push_back(Current());
    inner_.console().Wait(microseconds);
  }
  std::optional<pc::TextMemory> AttachedText() const override { return inner_.console().AttachedText(); }
  std::optional<pc::PixelFrame> LastPixels() const override { return inner_.console().LastPixels(); }
  void Shutdown() override { inner_.console().Shutdown(); }
  void DescribeScreen(std::string_view what, std::string_view announce, std::string_view text) override {
    descriptions.push_back({std::string(what), std::string(announce), std::string(text)});
  }
  void NameScreen(std::string_view name) override { names.emplace_back(name); }

  platform::HeadlessConsole& inner() { return inner_; }
  const std::vector<std::uint32_t>& waits() const { return inner_.waits(); }

  bool record_waits = false;
  std::vector<TextScreen> screens_at_reads;  // the screen as each key read began
  std::vector<TextScreen> screens_at_waits;  // the screen as each wait began, when recorded
  std::vector<ScreenDescription> descriptions;
  std::vector<std::string> names;  // each NameScreen, in order

 private:
  TextScreen Current() const {
    TextScreen screen{};
    if (text_) std::memcpy(screen.data(), text_, sizeof screen);
    return screen;
  }

  platform::HeadlessConsole inner_;
  const std::uint8_t* text_ = nullptr;
};

struct GameFixture {
  RecordingConsole pc;
  std::unique_ptr<Magazine> owned = std::make_unique<Magazine>();
  Magazine& magazine = *owned;
  Toolkit& kit = magazine.kit;

  // board: draw the start-up board; otherwise the screen is all (0, 00h).
  explicit GameFixture(std::vector<std::uint8_t> keys = {}, bool board = true) : pc(std::move(keys)) {
    AttachScreen(kit, pc);
    magazine.game.Screen = &kit.Screen;
    FillMenuTable(magazine.contents);
    if (board) {
      ShowTitleScreen(magazine.kit);
      DimBlanks(magazine.kit.Screen);
    }
  }

  Cell& At(int row, int col) { return *CellAt(kit.Screen, row, col); }
};

// Every wait of the console is one of these, in milliseconds.
inline std::vector<std::uint32_t> WaitsMs(std::size_t count, std::uint32_t ms) {
  return std::vector<std::uint32_t>(count, ms * 1000u);
}

inline bool SameScreen(const TextScreen& a, const TextScreen& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

// The first cell where two screens differ, for failure messages.
inline std::string FirstDifference(const TextScreen& a, const TextScreen& b) {
  for (int i = 0; i < kScreenCells; ++i) {
    if (a[i].Char != b[i].Char || a[i].Attr != b[i].Attr) {
      char text[96];
      std::snprintf(text, sizeof text, "row %d col %d: %02X/%02X vs %02X/%02X", i / 80 + 1, i % 80 + 1, a[i].Char,
                    a[i].Attr, b[i].Char, b[i].Attr);
      return text;
    }
  }
  return "none";
}

}  // namespace reader
