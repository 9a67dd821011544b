#include "platform/terminal/terminal_console.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pc/ansi_escape.h"
#include "platform/host_console.h"
#include "platform/program_exit.h"
#include "platform/terminal/row_shift.h"
#include "platform/terminal/terminal_pixels.h"
#include "platform/terminal/utf8_probe.h"
#include "platform/wait_clock.h"

namespace platform {

namespace {
constexpr std::size_t kDecodedBacklogBytes = 1 << 16;
}  // namespace
namespace {

bool EnvIs(const char* name, const char* a, const char* b) {
  const char* value = std::getenv(name);
  return value && (std::strcmp(value, a) == 0 || std::strcmp(value, b) == 0);
}

// GNU screen erases with the default colours unless told otherwise;
// xterm and its kind, tmux and the Linux console erase in the current
// background.
bool ErasesInBackground() {
  const char* term = std::getenv("TERM");
  const bool screen = std::getenv("STY") != nullptr && term && std::strncmp(term, "screen", 6) == 0;
  return !screen;
}

// Text broken at spaces into lines of at most width characters (a word
// longer than that is cut).
std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  const auto limit = static_cast<std::size_t>(std::max(1, width));
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > limit) {
      lines.push_back(line);
      line.clear();
    }
    while (word.size() > limit) {
      lines.push_back(word.substr(0, limit));
      word.erase(0, limit);
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void ReplaceHalfBlocks(std::string& painted) {
  static constexpr std::string_view kUpperHalf = "\u2580";
  for (std::size_t at = painted.find(kUpperHalf); at != std::string::npos; at = painted.find(kUpperHalf, at)) {
    painted.replace(at, kUpperHalf.size(), " ");
  }
}

}  // namespace

std::string SmallTerminalNotice(int columns, int rows) {
  return "This screen needs a terminal of at least 80 columns and 25 rows; this one has " + std::to_string(columns) +
         " and " + std::to_string(rows) + ". Make it larger to go on.";
}

std::vector<std::string> SmallTerminalNoticeLines(int columns, int rows) {
  // The whole notice where it fits, else shorter forms, so a tiny terminal
  // still says what it needs rather than the notice's first words.
  const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
  const std::string forms[] = {SmallTerminalNotice(columns, rows), "Needs 80x25, not " + size + ".", "Needs 80x25.",
                               "80x25"};
  std::vector<std::string> lines;
  for (const std::string& form : forms) {
    lines = WrapWords(form, columns);
    if (static_cast<int>(lines.size()) <= rows) return lines;
  }
  lines.resize(static_cast<std::size_t>(std::max(rows, 0)));
  return lines;
}

std::unique_ptr<TerminalHost> TerminalHost::Open(int input_fd, int output_fd, std::string* error, TerminalUtf8 utf8) {
  std::unique_ptr<TerminalHost> host(new TerminalHost());
  if (!EnterTerminalMode(host->mode_, input_fd, output_fd, error)) return nullptr;
  host->presenter_.color_mode = EnvIs("COLORTERM", "truecolor", "24bit") ? ColorMode::kTrueColor : ColorMode::kAnsi16;
  host->presenter_.erase_fills_background = ErasesInBackground();
  host->presenter_.scroll_up_down = HasScrollUpDown(std::getenv("TERM"));
  // The first frame waits for the answer only a few milliseconds: without
  // it the screen goes out in seven bits, safe on any terminal (to one in
  // 8-bit mode, bytes 80h-9Fh of UTF-8 would be controls), and an answer
  // that comes later repaints it.
  Utf8ProbeResult probe = ProbeUtf8(input_fd, output_fd);
  host->utf8_ = utf8;
  host->presenter_.seven_bit = utf8 != TerminalUtf8::kAlways;
  host->probe_ = probe.scan;
  if (host->probe_.held.size() < 2) EndProbeScan(host->probe_, probe.keys);
  host->TakeProbeAnswers();
  // Keys typed while the probe waited come first.
  FeedKeyBytes(host->decoder_, {reinterpret_cast<const std::uint8_t*>(probe.keys.data()), probe.keys.size()},
               MonotonicNs() / kNsPerUs, host->decoded_);
  return host;
}

std::unique_ptr<Console> OpenTerminalConsole(int input_fd, int output_fd, std::string* error, TerminalUtf8 utf8) {
  std::unique_ptr<TerminalHost> host = TerminalHost::Open(input_fd, output_fd, error, utf8);
  if (!host) return nullptr;
  return std::make_unique<HostConsole>(std::move(host));
}

TerminalHost::~TerminalHost() { Shutdown(); }

void TerminalHost::TakeProbeAnswers() {
  presenter_.left_right_margins = probe_.margins_settable;
  if (utf8_ == TerminalUtf8::kAsk && probe_.DecodesUtf8() && presenter_.seven_bit) {
    presenter_.seven_bit = false;
    ForgetTerminal(presenter_);
    pixels_painted_ = false;
    notice_shown_ = false;
    hints_changed_ = true;
  }
}

void TerminalHost::CheckSize() {
  const bool resized = TakeResize(mode_);
  if (size_checked_ && !resized) return;
  size_checked_ = true;
  int columns = columns_;
  int rows = rows_;
  if (ReadTerminalSize(mode_.output_fd, &columns, &rows)) {
    columns_ = columns;
    rows_ = rows;
  }
  too_small_ = columns_ < pc::kTextColumns || rows_ < pc::kTextRows;
  presenter_.terminal_columns = columns_;
  // Whatever the terminal did with the old picture, paint it anew.
  ForgetTerminal(presenter_);
  pixels_painted_ = false;
  notice_shown_ = false;
}

bool TerminalHost::Present(ShownScreen& screen, std::uint64_t) {
  if (shut_down_) return false;
  CheckSize();
  out_.clear();
  const bool showing_pixels = screen.showing_pixels && screen.pixels;
  // Back from a picture, the text is painted whole.
  if (showed_pixels_ && !screen.showing_pixels) ForgetTerminal(presenter_);
  showed_pixels_ = screen.showing_pixels;
  if (screen.pixels_changed) {
    pixels_painted_ = false;
    screen.pixels_changed = false;
  }
  // A graphics mode has no text cursor: the terminal's stays hidden over
  // the picture, and the way out shows it again.
  const bool want_cursor = !screen.showing_pixels && pc::CursorShown(screen.cursor_shape);
  if (showing_pixels) {
    if (!pixels_painted_) {
      const PixelLayout layout = LayOutPixels(*screen.pixels, columns_, rows_);
      std::string painted =
          PaintPixels(*screen.pixels, layout, PixelColoursFor(std::getenv("COLORTERM"), std::getenv("TERM")));
      // Without UTF-8 there is no half block: each cell shows its lower
      // dot as a coloured blank.
      if (presenter_.seven_bit) ReplaceHalfBlocks(painted);
      out_ += painted;
      SetRowsDrawn(layout.rows);
      pixels_painted_ = true;
    }
  } else if (too_small_) {
    if (!notice_shown_) {
      const std::vector<std::string> lines = SmallTerminalNoticeLines(columns_, rows_);
      out_ += pc::kResetHomeClear;
      const int shown = std::min(rows_, static_cast<int>(lines.size()));
      for (int i = 0; i < shown; ++i) {
        out_ += pc::CursorTo(i + 1, 1) + lines[static_cast<std::size_t>(i)];
      }
      SetRowsDrawn(shown);
      notice_shown_ = true;
    }
  } else if (screen.text) {
    presenter_.steady_blink = screen.steady_blink;
    const bool repainted = !presenter_.shown_valid;
    if (repainted) SetRowsDrawn(pc::kTextRows);
    PresentText(presenter_, *screen.text, out_);
    PresentKeyHints(repainted);
  }
  if (!host_cursor_known_ || want_cursor != host_cursor_visible_) {
    out_ += HostCursorControl(want_cursor);
    host_cursor_visible_ = want_cursor;
    host_cursor_known_ = true;
  }
  if (out_.empty()) return false;
  WaitForForeground(mode_);
  if (!WriteToTerminal(mode_.output_fd, out_)) {
    // Some of it never arrived: what the terminal shows is unknown, so the
    // next present paints everything again.
    ForgetTerminal(presenter_);
    pixels_painted_ = false;
    notice_shown_ = false;
    host_cursor_known_ = false;
  }
  return true;
}

void TerminalHost::ShowKeyHints(std::string_view hints) {
  if (hints == hints_) return;
  hints_ = hints;
  hints_changed_ = true;
}

void TerminalHost::PresentKeyHints(bool repainted) {
  // A repaint cleared the row; the way out clears it too (SetRowsDrawn:
  // the line under the screen is erased as the cursor lands on it).
  if (rows_ <= pc::kTextRows || (!repainted && !hints_changed_)) return;
  hints_changed_ = false;
  out_ += pc::CursorTo(pc::kTextRows + 1, 1) + pc::Sgr("0;2") + (presenter_.seven_bit ? SevenBitText(hints_) : hints_) +
          std::string(pc::kSgrReset) + std::string(pc::kEraseToLineEnd);
  // The cursor and the colours are no longer where the screen left them.
  presenter_.cursor_row = -1;
  presenter_.cursor_column = -1;
  presenter_.pen_known = false;
  if (presenter_.seven_bit) presenter_.g0 = G0Set::kAscii;
}

void TerminalHost::Pump(KeyQueue& keys, std::uint64_t timeout_ns, PumpFor) {
  // Keys the console has no room for stay decoded here, nothing typed lost.
  // The terminal is read on while they wait: a pseudo-terminal whose input
  // queue fills (4 KB on Linux) stalls the emulator writing into it, which
  // then may not deliver the keys typed after the flood. Only a backlog
  // far past any paste leaves the rest in the terminal's queue.
  MoveWholeKeys(decoded_, keys);
  const bool room = decoded_.size() < kDecodedBacklogBytes;
  const std::size_t before = decoded_.size();
  ReadInput(timeout_ns, room);
  // A key typed while the notice hides the screen would act on a screen
  // nobody sees (a menu opened, a shot fired): all go but Ctrl-C. The size
  // is looked at first, so keys that follow the enlarging resize count.
  CheckSize();
  if (too_small_ && !showed_pixels_) DropKeysButCtrlC(decoded_, before);
  MoveWholeKeys(decoded_, keys);
}

void TerminalHost::ReadInput(std::uint64_t timeout_ns, bool room) {
  const std::uint64_t start_us = MonotonicNs() / kNsPerUs;
  if (const auto deadline_us = KeyWaitDeadline(decoder_)) {
    // Wake when a pending Esc has waited long enough to be a key.
    const std::uint64_t until_ns = *deadline_us > start_us ? (*deadline_us - start_us) * kNsPerUs : 0;
    timeout_ns = std::min(timeout_ns, until_ns);
  }
  // With no room, only a resize wakes it (poll skips a negative descriptor).
  pollfd fds[2] = {{room ? mode_.input_fd : -1, POLLIN, 0}, {mode_.resize_fd, POLLIN, 0}};
  timespec timeout{};
  timeout.tv_sec = static_cast<time_t>(timeout_ns / kNsPerSecond);
  timeout.tv_nsec = static_cast<long>(timeout_ns % kNsPerSecond);
  const int ready = ::ppoll(fds, 2, timeout_ns == kPumpForever ? nullptr : &timeout, nullptr);
  const std::uint64_t now_us = MonotonicNs() / kNsPerUs;
  if (room && ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
    std::uint8_t buffer[256];
    const ssize_t n = ::read(mode_.input_fd, buffer, sizeof buffer);
    if (n > 0 && !probe_.answered) {
      std::string typed;
      ScanProbeAnswer(probe_, {reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n)}, typed);
      // A lone Esc is a key, not an answer cut short: answers come whole.
      if (probe_.held.size() < 2) EndProbeScan(probe_, typed);
      TakeProbeAnswers();
      FeedKeyBytes(decoder_, {reinterpret_cast<const std::uint8_t*>(typed.data()), typed.size()}, now_us, decoded_);
      return;
    }
    if (n > 0) {
      FeedKeyBytes(decoder_, {buffer, static_cast<std::size_t>(n)}, now_us, decoded_);
      return;
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal has gone and no key will come: end as a hangup does.
      throw ProgramExit{128 + SIGHUP, {}};
    }
  }
  ExpireKeyWait(decoder_, now_us, decoded_);
}

void TerminalHost::Shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  LeaveTerminalMode(mode_);
}

}  // namespace platform
