#include "platform/browser/browser_console.h"

#include <algorithm>
#include <array>

#include "platform/browser/browser_host.h"
#include "platform/gui/picture_scale.h"
#include "platform/key_buffer.h"
#include "platform/wait_clock.h"

namespace platform {
namespace {

constexpr double kForever = -1;

BrowserHost* g_active = nullptr;

// 0xRRGGBB to the canvas's bytes R, G, B, A in memory order.
std::uint32_t CanvasPixel(std::uint32_t rgb) {
  return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

}  // namespace

BrowserHost* ActiveBrowserHost() { return g_active; }

BrowserHost::BrowserHost(const pc::VgaFont& font) : font_(font) {
  text_pixels_.assign(static_cast<std::size_t>(pc::kTextPictureWidth) * pc::kTextPictureHeight, 0);
  // The page says whether its visitor asks for reduced motion.
  steady_at_start_ = zavovu_host_steady_blink() != 0;
  g_active = this;
}

BrowserHost::~BrowserHost() {
  if (g_active == this) g_active = nullptr;
}

void BrowserHost::Pump(KeyQueue& keys, std::uint64_t timeout_ns, PumpFor what) {
  if (shut_down_) return;
  pumping_into_ = &keys;
  const double timeout_ms = timeout_ns == kPumpForever ? kForever : static_cast<double>(timeout_ns) / kNsPerMs;
  zavovu_host_sleep(timeout_ms, what == PumpFor::kKeys ? 1 : 0);
  pumping_into_ = nullptr;
}

void BrowserHost::Shutdown() {
  // The last picture stays on the page; the page says the program ended.
  shut_down_ = true;
  if (g_active == this) g_active = nullptr;
}

void BrowserHost::TypeBytes(const std::uint8_t* bytes, int count) {
  if (pumping_into_) PutWholeKey(*pumping_into_, {bytes, static_cast<std::size_t>(count)});
}

void BrowserHost::Refit() {
  if (shown_width_ <= 0) return;
  const ViewRect view =
      FitPicture(shown_width_, shown_aspect_x_, shown_aspect_y_, zavovu_host_view_width(), zavovu_host_view_height());
  zavovu_host_place(view.x, view.y, view.w, view.h);
}

void BrowserHost::DescribeScreen(std::string_view what, std::string_view announce, std::string_view text) {
  words_what_ = what;
  words_announce_ = announce;
  words_text_ = text;
  words_changed_ = true;
}

void BrowserHost::PresentWords() {
  if (!words_changed_) return;
  zavovu_host_describe(words_what_.c_str(), words_announce_.c_str(), words_text_.c_str());
  words_changed_ = false;
}

bool BrowserHost::Present(ShownScreen& shown, std::uint64_t now_ms) {
  if (shut_down_) return false;
  PresentWords();
  if (steady_asked_) {
    shown.steady_blink = *steady_asked_;
    steady_asked_.reset();
  }
  if (shown.showing_pixels && shown.pixels) {
    if (!shown.pixels_changed) return false;
    const pc::PixelFrame& frame = *shown.pixels;
    SendRows(frame.pixels, frame.width, frame.height, 0, frame.height - 1, frame.aspect_x, frame.aspect_y);
    shown.pixels_changed = false;
    shown.damage.drawn = false;
    return true;
  }
  return shown.text && PresentText(shown, now_ms);
}

bool BrowserHost::PresentText(ShownScreen& shown, std::uint64_t now_ms) {
  const pc::TextLook look = LookAt(now_ms, shown.cursor_shape, shown.steady_blink);
  const pc::TextMemory cells = *shown.text;
  std::array<bool, pc::kTextCells> dirty{};
  if (FindDirtyCells(shown.damage, cells, look, dirty) == 0) return false;
  // The canvas takes whole lines: the rows from the first dirty cell's to
  // the last's.
  const auto first_cell = std::find(dirty.begin(), dirty.end(), true) - dirty.begin();
  const auto last_cell = dirty.rend() - std::find(dirty.rbegin(), dirty.rend(), true) - 1;
  const int first = static_cast<int>(first_cell) / pc::kTextColumns;
  const int last = static_cast<int>(last_cell) / pc::kTextColumns;
  pc::DrawTextRows(cells, font_, look, first, last, text_pixels_);
  SendRows(text_pixels_, pc::kTextPictureWidth, pc::kTextPictureHeight, first * pc::kGlyphHeight,
           (last + 1) * pc::kGlyphHeight - 1, 4, 3);
  MarkDrawn(shown.damage, cells);
  return true;
}

void BrowserHost::SendRows(const std::vector<std::uint32_t>& pixels, int width, int height, int first_line,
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
