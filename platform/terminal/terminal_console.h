// The PC shown in the terminal the program was started from: the text
// screen drawn at the top left in code page 437 glyphs and the PC's
// colours, keys read in raw mode and turned into PC key bytes, and the
// clock as real time. The console brings the picture up to date whenever
// the program waits (KeyWaiting, ReadKey, Wait), which is when a PC's user
// would have had time to look.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/settings.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_mode.h"
#include "platform/terminal/terminal_presenter.h"
#include "platform/terminal/utf8_probe.h"
#include "platform/wait_clock.h"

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

// The terminal as a host of the one console: it paints the text with the
// presenter and pictures in half blocks, and reads keys through the
// decoder; the console decides when.
class TerminalHost final : public Host {
 public:
  // Takes the terminal on the given descriptors, or nothing with a reason.
  // The screen goes out in seven bits until the terminal's answer to the
  // probe shows it decodes UTF-8, unless utf8 says always or never.
  static std::unique_ptr<TerminalHost> Open(int input_fd, int output_fd, std::string* error,
                                            TerminalUtf8 utf8 = TerminalUtf8::kAsk);
  ~TerminalHost() override;

  // The terminal blinks cells itself (SGR 5) and shows its own cursor.
  HostTraits Traits() const override { return HostTraits{false, kIdlePollMs * kNsPerMs}; }
  bool Present(ShownScreen& screen, std::uint64_t now_ms) override;
  void Pump(KeyQueue& keys, std::uint64_t timeout_ns, PumpFor what) override;
  void ShowKeyHints(std::string_view hints) override;
  void Shutdown() override;

 private:
  TerminalHost() = default;
  void CheckSize();
  // Decodes what input there is into decoded_, waiting up to timeout_ns for
  // it; with no room in the console's buffer, the terminal is not read.
  void ReadInput(std::uint64_t timeout_ns, bool room);
  // The hint line on the row under the screen, when there is one.
  void PresentKeyHints(bool repainted);

  TerminalMode mode_;
  TerminalPresenter presenter_;
  KeyDecoder decoder_;
  // What the decoder gave that the console's buffer had no room for yet:
  // at most one read's worth, as no more is read until it has gone.
  KeyQueue decoded_;
  bool showed_pixels_ = false;
  bool pixels_painted_ = false;
  bool host_cursor_known_ = false;
  bool host_cursor_visible_ = true;
  int columns_ = pc::kTextColumns;
  int rows_ = pc::kTextRows;
  bool too_small_ = false;
  bool notice_shown_ = false;
  bool size_checked_ = false;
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

// The console over the terminal on the given descriptors, or nothing with
// a reason.
std::unique_ptr<Console> OpenTerminalConsole(int input_fd, int output_fd, std::string* error,
                                             TerminalUtf8 utf8 = TerminalUtf8::kAsk);

}  // namespace platform
