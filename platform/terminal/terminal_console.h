// The PC shown in the terminal the program was started from: the text
// screen drawn at the top left in code page 437 glyphs and the PC's
// colours, keys read in raw mode and turned into PC key bytes, and the
// clock as real time. The picture of the screen is brought up to date
// whenever the program waits (KeyWaiting, ReadKey, Wait), which is when a
// PC's user would have had time to look.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/settings.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_mode.h"
#include "platform/terminal/terminal_presenter.h"
#include "platform/terminal/utf8_probe.h"

namespace platform {

// An idle KeyWaiting blocks this long for input before answering false:
// the program's polling loop then costs next to nothing, and a key still
// wakes it at once.
inline constexpr int kIdlePollMs = 100;
// The notice shown instead of the screen when the terminal is too small.
std::string SmallTerminalNotice(int columns, int rows);
// The notice broken into lines that fit the terminal, shortened where the
// whole of it would not.
std::vector<std::string> SmallTerminalNoticeLines(int columns, int rows);

class TerminalConsole final : public Console {
 public:
  // Takes the terminal on the given descriptors, or nothing with a reason.
  // The screen goes out in seven bits until the terminal's answer to the
  // probe shows it decodes UTF-8, unless utf8 says always or never.
  static std::unique_ptr<TerminalConsole> Open(int input_fd, int output_fd, std::string* error,
                                               TerminalUtf8 utf8 = TerminalUtf8::kAsk);
  ~TerminalConsole() override;

  void AttachText(pc::TextMemory cells) override;
  void SetCursorShape(std::uint16_t shape) override;
  void ShowPixels(const pc::PixelFrame& frame) override;
  bool KeyWaiting() override;
  std::uint8_t PeekKey() override;
  std::uint8_t ReadKey() override;
  void Wait(std::uint32_t microseconds) override;
  std::optional<pc::TextMemory> AttachedText() const override { return text_; }
  std::optional<pc::PixelFrame> LastPixels() const override { return pixels_; }
  void ShowKeyHints(std::string_view hints) override;
  void SetSteadyBlink(bool steady) override { presenter_.steady_blink = steady; }
  void Shutdown() override;

 private:
  TerminalConsole() = default;
  // Brings the terminal up to date; true when anything was sent.
  bool Present();
  void CheckSize();
  // Reads what input there is, waiting up to timeout_ms (-1: until some
  // input, a resize, or the Esc wait's end) for it.
  void PumpInput(int timeout_ms);
  // Waits until a key byte is decoded, repainting after resizes.
  void WaitForKey();
  // The hint line on the row under the screen, when there is one.
  void PresentKeyHints(bool repainted);

  TerminalMode mode_;
  TerminalPresenter presenter_;
  KeyDecoder decoder_;
  KeyQueue keys_;
  std::optional<pc::TextMemory> text_;
  std::optional<pc::PixelFrame> pixels_;
  bool showing_pixels_ = false;
  bool pixels_painted_ = false;
  std::uint16_t cursor_shape_ = pc::kCursorUnderline;
  bool host_cursor_known_ = false;
  bool host_cursor_visible_ = true;
  int columns_ = pc::kTextColumns;
  int rows_ = pc::kTextRows;
  bool too_small_ = false;
  bool notice_shown_ = false;
  bool size_checked_ = false;
  // Whether anything but polling happened since the last KeyWaiting.
  bool busy_since_poll_ = true;
  std::uint64_t wait_deadline_ns_ = 0;
  bool shut_down_ = false;
  std::string hints_;
  bool hints_changed_ = false;
  // Takes in what the probe's answers say so far.
  void TakeProbeAnswers();
  TerminalUtf8 utf8_ = TerminalUtf8::kAsk;
  // The probe's answers: until the cursor's report has come, input goes
  // through the scan, so an answer however late is never decoded as keys.
  ProbeScan probe_;
  std::string out_;
};

}  // namespace platform
