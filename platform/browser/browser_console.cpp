#include "platform/browser/browser_console.h"

#include <cstring>

#include "pc/attribute.h"
#include "platform/browser/browser_host.h"
#include "platform/wait_clock.h"
#include "platform/window/window_scale.h"

namespace platform {
namespace {

constexpr std::uint64_t kNsPerMs = 1'000'000;
constexpr std::uint64_t kNsPerUs = 1'000;
// Like the BIOS's buffer, though roomier: keys beyond it are dropped.
constexpr std::size_t kKeyBufferBytes = 256;
constexpr int kRowBytes = pc::kTextColumns * 2;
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
  g_active = this;
}

BrowserConsole::~BrowserConsole() {
  if (g_active == this) g_active = nullptr;
}

void BrowserConsole::AttachText(pc::TextMemory cells) {
  text_.emplace(cells);
  showing_pixels_ = false;
  cells_drawn_ = false;
}

void BrowserConsole::SetCursorShape(std::uint16_t shape) { cursor_shape_ = shape; }

void BrowserConsole::ShowPixels(const pc::PixelFrame& frame) {
  pixels_ = frame;
  // Dots a frame lacks are shown black rather than left to chance.
  if (pixels_->width > 0 && pixels_->height > 0) {
    pixels_->pixels.resize(static_cast<std::size_t>(pixels_->width) * pixels_->height, 0);
  }
  showing_pixels_ = true;
  pixels_changed_ = true;
}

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
  const ViewRect view = FitPicture(shown_width_, shown_aspect_x_, shown_aspect_y_, zavovu_host_view_width(),
                                   zavovu_host_view_height());
  zavovu_host_place(view.x, view.y, view.w, view.h);
}

std::uint64_t BrowserConsole::NowMs() const { return (MonotonicNs() - start_ns_) / kNsPerMs; }

std::optional<std::uint64_t> BrowserConsole::MsToBlinkTurn(std::uint64_t now_ms) const {
  if (showing_pixels_ || !text_) return std::nullopt;
  std::optional<std::uint64_t> next;
  if (text_blinks_) next = pc::kBlinkHalfPeriodMs - now_ms % pc::kBlinkHalfPeriodMs;
  if (pc::MapCursorShape(cursor_shape_).shown) {
    const std::uint64_t cursor = pc::kCursorBlinkHalfPeriodMs - now_ms % pc::kCursorBlinkHalfPeriodMs;
    if (!next || cursor < *next) next = cursor;
  }
  return next;
}

void BrowserConsole::WaitForEvent(double timeout_ms, bool for_key) {
  if (const auto turn = MsToBlinkTurn(NowMs()); turn && (timeout_ms < 0 || *turn < timeout_ms)) {
    timeout_ms = static_cast<double>(*turn);
  }
  zavovu_host_sleep(timeout_ms, for_key ? 1 : 0);
}

void BrowserConsole::Present() {
  if (shut_down_) return;
  if (showing_pixels_ && pixels_) {
    if (!pixels_changed_) return;
    SendRows(pixels_->pixels, pixels_->width, pixels_->height, 0, pixels_->height - 1, pixels_->aspect_x,
             pixels_->aspect_y);
    pixels_changed_ = false;
    cells_drawn_ = false;
  } else if (text_) {
    PresentText(NowMs());
  }
}

bool BrowserConsole::PresentText(std::uint64_t now_ms) {
  pc::TextLook look;
  look.blink_lit = pc::BlinkLitAt(now_ms);
  look.cursor_shape = cursor_shape_;
  look.cursor_lit = pc::CursorLitAt(now_ms);
  const bool cursor_shown = pc::MapCursorShape(cursor_shape_).shown;
  const bool cursor_turned = look.cursor_shape != drawn_look_.cursor_shape ||
                             (cursor_shown && look.cursor_lit != drawn_look_.cursor_lit);
  const pc::TextMemory cells = *text_;
  int first = pc::kTextRows;
  int last = -1;
  text_blinks_ = false;
  for (int row = 0; row < pc::kTextRows; ++row) {
    const std::uint8_t* now_row = cells.data() + row * kRowBytes;
    bool row_blinks = false;
    for (int col = 0; col < pc::kTextColumns; ++col) row_blinks = row_blinks || pc::Blinks(now_row[col * 2 + 1]);
    text_blinks_ = text_blinks_ || row_blinks;
    const bool changed = !cells_drawn_ ||
                         std::memcmp(now_row, drawn_cells_.data() + row * kRowBytes, kRowBytes) != 0 ||
                         (row_blinks && look.blink_lit != drawn_look_.blink_lit) ||
                         (cursor_turned && row == look.cursor_row);
    if (!changed) continue;
    if (row < first) first = row;
    last = row;
  }
  drawn_look_ = look;
  if (last < 0) return false;
  pc::DrawTextRows(cells, font_, look, first, last, text_pixels_);
  SendRows(text_pixels_, pc::kTextPictureWidth, pc::kTextPictureHeight, first * pc::kGlyphHeight,
           (last + 1) * pc::kGlyphHeight - 1, 4, 3);
  std::memcpy(drawn_cells_.data(), cells.data(), pc::kTextBytes);
  cells_drawn_ = true;
  return true;
}

void BrowserConsole::SendRows(const std::vector<std::uint32_t>& pixels, int width, int height, int first_line,
                              int last_line, int aspect_x, int aspect_y) {
  if (width <= 0 || height <= 0 || last_line < first_line) return;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  canvas_bytes_.resize(count);
  for (std::size_t at = static_cast<std::size_t>(first_line) * width; at < static_cast<std::size_t>(last_line + 1) * width;
       ++at) {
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
