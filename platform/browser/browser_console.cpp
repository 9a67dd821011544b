/*
 * Shows the emulated screen on a web page and feeds the page's keys to the program, through the
 * zavovu_host calls. Present sends a pixel frame whole, or for text just the bands of cells that
 * changed, and both end in SendRows. Pump gives control to the page for a time, and TypeBytes can
 * deliver keys during that time alone. Descriptions and names are stored when set and go out with
 * the next Present. After Shutdown, Present and Pump do nothing.
 */
#include "platform/browser/browser_console.h"

#include <algorithm>
#include <array>

#include "pc/text_mode.h"
#include "platform/browser/browser_host.h"
#include "platform/gui/picture_scale.h"
#include "platform/key_buffer.h"
#include "platform/wait_clock.h"

namespace platform {
namespace {

constexpr double kForever = -1;
// A moment of the blink's lit half (the first).
constexpr std::uint64_t kBlinkLitMs = 0;

// Not owned. The host constructed last is the active one, until it is shut down or destroyed.
BrowserHost* g_active = nullptr;

// 0xRRGGBB to the canvas's bytes R, G, B, A in memory order.
std::uint32_t CanvasPixel(std::uint32_t rgb) {
  // 112233h becomes FF332211h, which a little-endian machine stores as 11h, 22h, 33h, FFh; the top
  // byte makes the pixel opaque.
  return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

}  // namespace

BrowserHost* ActiveBrowserHost() { return g_active; }

BrowserHost::BrowserHost(const pc::VgaFont& font) : font_(font) {
  // Sized once for the whole text picture, because rows are drawn at their final place in it even
  // when a small band is sent.
  text_pixels_.assign(static_cast<std::size_t>(pc::kTextPictureWidth) * pc::kTextPictureHeight, 0);
  // The page says whether its visitor asks for reduced motion.
  steady_at_start_ = zavovu_host_steady_blink() != 0;
  g_active = this;
}

BrowserHost::~BrowserHost() {
  // A newer host may have taken over, and its pointer must survive this one's end.
  if (g_active == this) g_active = nullptr;
}

void BrowserHost::Pump(KeyQueue& keys, std::uint64_t timeout_ns, PumpFor what) {
  if (shut_down_) return;
  // The queue is named just for the length of the sleep; bytes that TypeBytes gets at other times
  // are dropped.
  pumping_into_ = &keys;
  // The division is done in floating point, so a wait shorter than a millisecond does not turn
  // into 0.
  const double timeout_ms = timeout_ns == kPumpForever ? kForever : static_cast<double>(timeout_ns) / kNsPerMs;
  zavovu_host_sleep(timeout_ms, what == PumpFor::kKeys ? 1 : 0, static_cast<int>(keys.size()));
  pumping_into_ = nullptr;
}

void BrowserHost::Shutdown() {
  // The last picture stays on the page as the snapshot keeps it, blinking
  // characters lit and no cursor, however the blink stood at the end; the
  // page says the program ended.
  if (last_shown_ && !last_shown_->showing_pixels && last_shown_->text) {
    PresentText(*last_shown_, LookAt(kBlinkLitMs, pc::kCursorHidden, last_shown_->steady_blink));
  }
  shut_down_ = true;
  if (g_active == this) g_active = nullptr;
}

void BrowserHost::ShowKeyHints(std::string_view hints) {
  zavovu_host_key_hints(hints.data(), static_cast<int>(hints.size()));
}

void BrowserHost::TypeBytes(const std::uint8_t* bytes, int count) {
  if (pumping_into_) PutWholeKey(*pumping_into_, {bytes, static_cast<std::size_t>(count)});
}

void BrowserHost::Refit() {
  // Before the first picture there is no size to fit, so a call that comes early does nothing.
  if (shown_width_ <= 0) return;
  const auto fit = zavovu_host_sharp() ? FillPicture : FitPicture;
  const ViewRect view =
      fit(shown_width_, shown_aspect_x_, shown_aspect_y_, zavovu_host_view_width(), zavovu_host_view_height());
  zavovu_host_place(view.x, view.y, view.w, view.h);
}

// The views are copied into members, so the caller's text need not last until the next Present. A
// second call before then replaces the first.
void BrowserHost::DescribeScreen(std::string_view what, std::string_view announce, std::string_view text) {
  words_what_ = what;
  words_announce_ = announce;
  words_text_ = text;
  words_changed_ = true;
}

void BrowserHost::NameScreen(std::string_view name) {
  if (name == name_) return;
  name_ = name;
  name_changed_ = true;
}

void BrowserHost::PresentWords() {
  if (name_changed_) {
    zavovu_host_name(name_.c_str());
    name_changed_ = false;
  }
  if (!words_changed_) return;
  zavovu_host_describe(words_what_.c_str(), words_announce_.c_str(), words_text_.c_str());
  words_changed_ = false;
}

bool BrowserHost::Present(ShownScreen& shown, std::uint64_t now_ms) {
  if (shut_down_) return false;
  // Shutdown draws from this pointer once more, so the screen passed in must stay alive until
  // then.
  last_shown_ = &shown;
  PresentWords();
  // A request is used once and then cleared. It is applied before the look is worked out below, so
  // it already holds for this picture.
  if (steady_asked_) {
    shown.steady_blink = *steady_asked_;
    steady_asked_.reset();
  }
  if (shown.showing_pixels && shown.pixels) {
    if (!shown.pixels_changed) return false;
    const pc::PixelFrame& frame = *shown.pixels;
    SendRows(frame.pixels, frame.width, frame.height, {0, frame.height - 1, 0, frame.width}, frame.aspect_x,
             frame.aspect_y);
    shown.pixels_changed = false;
    // The frame has covered whatever text was on the canvas, so the record of drawn cells no
    // longer holds and text that follows must not rely on it.
    shown.damage.drawn = false;
    return true;
  }
  return shown.text && PresentText(shown, LookAt(now_ms, shown.cursor_shape, shown.steady_blink));
}

bool BrowserHost::PresentText(ShownScreen& shown, const pc::TextLook& look) {
  const pc::TextMemory cells = *shown.text;
  std::array<bool, pc::kTextCells> dirty{};
  if (FindDirtyCells(shown.damage, cells, look, dirty) == 0) return false;
  // The canvas takes bands: each run of rows with a dirty cell, and in it
  // the columns from the first dirty cell to the last, so a blink turn
  // sends its few cells rather than the screen between them.
  const auto row_dirty = [&](int row) {
    const auto begin = dirty.begin() + row * pc::kTextColumns;
    return std::find(begin, begin + pc::kTextColumns, true) != begin + pc::kTextColumns;
  };
  // With dirty cells at row 3, column 10 and row 4, column 60, one band covers rows 3 to 4 and
  // columns 10 to 60. A dirty cell in row 9 gets a band of its own, as the clean rows between end
  // the first.
  for (int first = 0; first < pc::kTextRows; ++first) {
    if (!row_dirty(first)) continue;
    int last = first;
    while (last + 1 < pc::kTextRows && row_dirty(last + 1)) ++last;
    // The bounds start crossed, so the first dirty cell sets them both; a band holds at least one
    // such cell, so they do not stay crossed.
    int first_column = pc::kTextColumns;
    int last_column = 0;
    for (int row = first; row <= last; ++row) {
      for (int column = 0; column < pc::kTextColumns; ++column) {
        if (!dirty[static_cast<std::size_t>(row * pc::kTextColumns + column)]) continue;
        first_column = std::min(first_column, column);
        last_column = std::max(last_column, column);
      }
    }
    pc::DrawTextRows(cells, font_, look, first, last, text_pixels_);
    SendRows(text_pixels_, pc::kTextPictureWidth, pc::kTextPictureHeight,
             {first * pc::kGlyphHeight, (last + 1) * pc::kGlyphHeight - 1, first_column * pc::kGlyphWidth,
              (last_column + 1) * pc::kGlyphWidth},
             4, 3);
    first = last;
  }
  // The cells are recorded after all bands have gone out, since the dirty cells were found against
  // the old record.
  MarkDrawn(shown.damage, cells);
  return true;
}

void BrowserHost::SendRows(const std::vector<std::uint32_t>& pixels, int width, int height, const Band& band,
                           int aspect_x, int aspect_y) {
  if (width <= 0 || height <= 0 || band.last_line < band.first_line || band.end_x <= band.first_x) return;
  // The buffer has the whole picture's size, so the band's pixels keep their own positions; the
  // loop converts the band alone, and the call below names the same limits.
  canvas_bytes_.resize(static_cast<std::size_t>(width) * height);
  for (int line = band.first_line; line <= band.last_line; ++line) {
    const std::size_t row = static_cast<std::size_t>(line) * width;
    for (int x = band.first_x; x < band.end_x; ++x) canvas_bytes_[row + x] = CanvasPixel(pixels[row + x]);
  }
  zavovu_host_draw(reinterpret_cast<const std::uint8_t*>(canvas_bytes_.data()), width, height, band.first_line,
                   band.last_line, band.first_x, band.end_x);
  // The page's layout is worked out again when the size or aspect changes, not for each band.
  if (width != shown_width_ || height != shown_height_ || aspect_x != shown_aspect_x_ || aspect_y != shown_aspect_y_) {
    shown_width_ = width;
    shown_height_ = height;
    shown_aspect_x_ = aspect_x;
    shown_aspect_y_ = aspect_y;
    Refit();
  }
}

}  // namespace platform
