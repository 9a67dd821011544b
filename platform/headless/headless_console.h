// A display with no terminal, for tests and automation. Keys come from a
// script, the clock is virtual (a wait returns at once and is recorded),
// and nothing is shown: the text memory can be read or written out as a
// snapshot afterwards. When the keys run out and the program waits for one,
// it ends as Ctrl-C does in a poll (exit code 255), so no run can hang.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/console.h"

namespace platform {

class HeadlessConsole final : public Console {
 public:
  explicit HeadlessConsole(std::vector<std::uint8_t> keys = {});

  void AttachText(pc::TextMemory cells) override;
  void SetCursorShape(std::uint16_t shape) override;
  void ShowPixels(const pc::PixelFrame& frame) override;
  bool KeyWaiting() override;
  std::uint8_t PeekKey() override;
  std::uint8_t ReadKey() override;
  void Wait(std::uint32_t microseconds) override;
  void Shutdown() override;
  std::optional<pc::TextMemory> AttachedText() const override { return text_; }
  std::optional<pc::PixelFrame> LastPixels() const override { return pixels_; }

  // Types more keys, as if the user pressed them now.
  void Type(const std::vector<std::uint8_t>& keys);
  std::size_t KeysLeft() const { return keys_.size(); }

  // Every wait in order, in microseconds, and their sum.
  const std::vector<std::uint32_t>& waits() const { return waits_; }
  std::uint64_t elapsed_us() const { return elapsed_us_; }
  void ClearWaits();

  std::uint16_t cursor_shape() const { return cursor_shape_; }
  bool showing_pixels() const { return showing_pixels_; }
  bool shut_down() const { return shut_down_; }
  // How often the program waited (and so would have presented).
  std::uint64_t presents() const { return presents_; }

 private:
  [[noreturn]] void EndForLackOfKeys();

  std::deque<std::uint8_t> keys_;
  std::vector<std::uint32_t> waits_;
  std::uint64_t elapsed_us_ = 0;
  std::uint64_t presents_ = 0;
  std::uint16_t cursor_shape_ = pc::kCursorUnderline;
  std::optional<pc::TextMemory> text_;
  std::optional<pc::PixelFrame> pixels_;
  bool showing_pixels_ = false;
  bool shut_down_ = false;
};

}  // namespace platform
