#include "platform/browser/browser_console.h"

#include <algorithm>
#include <array>

#include "platform/browser/browser_host.h"
#include "platform/gui/picture_scale.h"
#include "platform/wait_clock.h"

namespace platform {
namespace {

constexpr std::uint64_t kNsPerMs = 1'000'000;
constexpr std::uint64_t kNsPerUs = 1'000;
// Like the BIOS's buffer, though roomier: keys beyond it are dropped.
constexpr std::size_t kKeyBufferBytes = 256;
constexpr double kForever = -1;

BrowserConsole* g_active = nullptr;

// 0xRRGGBB to the canvas's bytes R, G, B, A in memory order.
std::uint32_t CanvasPixel(std::uint32_t rgb) {
  return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

}  // namespace

BrowserConsole* ActiveBrowserConsole() { return g_active; }

BrowserConsole::BrowserConsole(const pc::VgaFont& font) : font_(font) {
  text_pixels_.assign(static_cast<std::size_t>(pc::kTextPictureWidth) * pc::kTextPictureHeight, 0);
  start_ns_ = MonotonicNs();
  // The page says whether its visitor asks for reduced motion.
  shown_.steady_blink = zavovu_host_steady_blink() != 0;
  g_active = this;
}

BrowserConsole::~BrowserConsole() {
  if (g_active == this) g_active = nullptr;
}

void BrowserConsole::AttachText(pc::TextMemory cells) { platform::AttachText(shown_, cells); }

void BrowserConsole::SetCursorShape(std::uint16_t shape) { shown_.cursor_shape = shape; }

void BrowserConsole::ShowPixels(const pc::PixelFrame& frame) { platform::ShowPixels(shown_, frame); }

bool BrowserConsole::KeyWaiting() {
  const bool was_busy = busy_since_poll_;
  busy_since_poll_ = false;
  Present();
  if (keys_.empty()) {
    // A program polling without having done anything since is idle in its
    // key loop: sleep until a key (or the blink) instead of spinning.
    // Otherwise hand the browser its thread for one turn of its loop.
    WaitForEvent(was_busy ? 0 : kForever, true);
    Present();
  }
  return !keys_.empty();
}

std::uint8_t BrowserConsole::PeekKey() {
  while (keys_.empty()) {
    WaitForEvent(kForever, true);
    Present();
  }
  return keys_.front();
}

std::uint8_t BrowserConsole::ReadKey() {
  busy_since_poll_ = true;
  Present();
  const std::uint8_t key = PeekKey();
  keys_.pop_front();
  return key;
}

void BrowserConsole::Wait(std::uint32_t microseconds) {
  busy_since_poll_ = true;
  Present();
  deadline_ns_ = NextWaitDeadline(deadline_ns_, MonotonicNs(), static_cast<std::uint64_t>(microseconds) * kNsPerUs);
  for (;;) {
    const std::uint64_t now = MonotonicNs();
    if (now >= deadline_ns_) break;
    WaitForEvent(static_cast<double>(deadline_ns_ - now) / kNsPerMs, false);
    Present();
  }
}

void BrowserConsole::Shutdown() {
  // The last picture stays on the page; the page says the program ended.
  Present();
  shut_down_ = true;
  if (g_active == this) g_active = nullptr;
}

void BrowserConsole::TypeBytes(const std::uint8_t* bytes, int count) {
  PutWholeKey(keys_, {bytes, static_cast<std::size_t>(count)}, kKeyBufferBytes);
}

void BrowserConsole::Refit() {
  if (shown_width_ <= 0) return;
  const ViewRect view =
      FitPicture(shown_width_, shown_aspect_x_, shown_aspect_y_, zavovu_host_view_width(), zavovu_host_view_height());
  zavovu_host_place(view.x, view.y, view.w, view.h);
}

std::uint64_t BrowserConsole::NowMs() const { return (MonotonicNs() - start_ns_) / kNsPerMs; }

void BrowserConsole::WaitForEvent(double timeout_ms, bool for_key) {
  if (const auto turn = MsToBlinkTurn(shown_, NowMs()); turn && (timeout_ms < 0 || *turn < timeout_ms)) {
    timeout_ms = static_cast<double>(*turn);
  }
  zavovu_host_sleep(timeout_ms, for_key ? 1 : 0);
}

void BrowserConsole::DescribeScreen(std::string_view what, std::string_view announce, std::string_view text) {
  words_what_ = what;
  words_announce_ = announce;
  words_text_ = text;
  words_changed_ = true;
}

void BrowserConsole::PresentWords() {
  if (!words_changed_) return;
  zavovu_host_describe(words_what_.c_str(), words_announce_.c_str(), words_text_.c_str());
  words_changed_ = false;
}

void BrowserConsole::Present() {
  if (shut_down_) return;
  PresentWords();
  if (shown_.showing_pixels && shown_.pixels) {
    if (!shown_.pixels_changed) return;
    const pc::PixelFrame& frame = *shown_.pixels;
    SendRows(frame.pixels, frame.width, frame.height, 0, frame.height - 1, frame.aspect_x, frame.aspect_y);
    shown_.pixels_changed = false;
    shown_.damage.drawn = false;
  } else if (shown_.text) {
    PresentText(NowMs());
  }
}

bool BrowserConsole::PresentText(std::uint64_t now_ms) {
  const pc::TextLook look = LookAt(now_ms, shown_.cursor_shape, shown_.steady_blink);
  const pc::TextMemory cells = *shown_.text;
  std::array<bool, pc::kTextCells> dirty{};
  if (FindDirtyCells(shown_.damage, cells, look, dirty) == 0) return false;
  // The canvas takes whole lines: the rows from the first dirty cell's to
  // the last's.
  const auto first_cell = std::find(dirty.begin(), dirty.end(), true) - dirty.begin();
  const auto last_cell = dirty.rend() - std::find(dirty.rbegin(), dirty.rend(), true) - 1;
  const int first = static_cast<int>(first_cell) / pc::kTextColumns;
  const int last = static_cast<int>(last_cell) / pc::kTextColumns;
  pc::DrawTextRows(cells, font_, look, first, last, text_pixels_);
  SendRows(text_pixels_, pc::kTextPictureWidth, pc::kTextPictureHeight, first * pc::kGlyphHeight,
           (last + 1) * pc::kGlyphHeight - 1, 4, 3);
  MarkDrawn(shown_.damage, cells);
  return true;
}

void BrowserConsole::SendRows(const std::vector<std::uint32_t>& pixels, int width, int height, int first_line,
                              int last_line, int aspect_x, int aspect_y) {
  if (width <= 0 || height <= 0 || last_line < first_line) return;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  canvas_bytes_.resize(count);
  for (std::size_t at = static_cast<std::size_t>(first_line) * width;
       at < static_cast<std::size_t>(last_line + 1) * width; ++at) {
    canvas_bytes_[at] = CanvasPixel(pixels[at]);
  }
  zavovu_host_draw(reinterpret_cast<const std::uint8_t*>(canvas_bytes_.data()), width, height, first_line, last_line);
  if (width != shown_width_ || height != shown_height_ || aspect_x != shown_aspect_x_ || aspect_y != shown_aspect_y_) {
    shown_width_ = width;
    shown_height_ = height;
    shown_aspect_x_ = aspect_x;
    shown_aspect_y_ = aspect_y;
    Refit();
  }
}

}  // namespace platform
