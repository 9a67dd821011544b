/*
 * Turns a pixel frame into terminal bytes in two steps: LayOutPixels picks a size in cells, then
 * PaintPixels samples the frame at that size. Each row of cells is averaged into two lines of dot
 * colours before it is written out, sending colour parameters only where they change. No state is
 * kept between calls, so each paint clears the terminal and sends the whole picture.
 */
#include "platform/terminal/terminal_pixels.h"

#include <algorithm>
#include <vector>

#include "pc/ansi_escape.h"

namespace platform {
namespace {

constexpr const char* kUpperHalfBlock = "\u2580";

// The average colour of the source pixels a target dot covers.
std::uint32_t AverageArea(const pc::PixelFrame& frame, int x0, int x1, int y0, int y1) {
  std::uint32_t r = 0;
  std::uint32_t g = 0;
  std::uint32_t b = 0;
  std::uint32_t n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
      r += (p >> 16) & 0xFF;
      g += (p >> 8) & 0xFF;
      b += p & 0xFF;
      ++n;
    }
  }
  if (n == 0) return 0;
  return ((r / n) << 16) | ((g / n) << 8) | (b / n);
}

}  // namespace

PixelLayout LayOutPixels(const pc::PixelFrame& frame, int terminal_columns, int terminal_rows) {
  PixelLayout layout;
  if (frame.width <= 0 || frame.height <= 0 || terminal_columns <= 0 || terminal_rows <= 0) return layout;
  const int aspect_x = frame.aspect_x > 0 ? frame.aspect_x : 4;
  const int aspect_y = frame.aspect_y > 0 ? frame.aspect_y : 3;
  // Dots are one column wide and half a row tall: square enough.
  const int dot_rows = terminal_rows * 2;
  int columns = terminal_columns;
  // Width is tried first, rounded to nearest. For 4:3 on 80x25, 80 columns want 60 dots but only
  // 50 fit, so the height decides and gives 67 columns.
  int dots = (columns * aspect_y + aspect_x / 2) / aspect_x;
  if (dots > dot_rows) {
    dots = dot_rows;
    columns = std::max(1, (dots * aspect_x + aspect_y / 2) / aspect_y);
  }
  layout.columns = std::min(columns, terminal_columns);
  // An odd dot count rounds up to a whole row, which still fits because dots never exceeds twice
  // the terminal's rows.
  layout.rows = std::max(1, (dots + 1) / 2);
  return layout;
}

std::string PaintPixels(const pc::PixelFrame& frame, const PixelLayout& layout, PixelColours colours) {
  std::string out(pc::kResetHomeClear);
  // AverageArea indexes the pixels unchecked, so a buffer shorter than width times height must
  // stop here.
  if (layout.columns <= 0 || layout.rows <= 0 || frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() < static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
    return out;
  }
  const int dots = layout.rows * 2;
  // Neighbouring spans share their boundary, leaving no gap or overlap when shrinking: 320 pixels
  // over 67 columns gives 0 to 4, then 4 to 9.
  auto span = [](int i, int from, int to) { return static_cast<int>(static_cast<long long>(i) * from / to); };
  std::vector<std::uint32_t> upper(static_cast<std::size_t>(layout.columns));
  std::vector<std::uint32_t> lower(static_cast<std::size_t>(layout.columns));
  for (int row = 0; row < layout.rows; ++row) {
    for (int half = 0; half < 2; ++half) {
      const int dot = row * 2 + half;
      const int y0 = span(dot, frame.height, dots);
      // When the frame has fewer lines than there are dots, a span can be empty; it is widened to
      // one line, so source lines repeat instead of turning black.
      const int y1 = std::max(y0 + 1, span(dot + 1, frame.height, dots));
      for (int column = 0; column < layout.columns; ++column) {
        const int x0 = span(column, frame.width, layout.columns);
        const int x1 = std::max(x0 + 1, span(column + 1, frame.width, layout.columns));
        (half == 0 ? upper : lower)[static_cast<std::size_t>(column)] =
            AverageArea(frame, x0, std::min(x1, frame.width), y0, std::min(y1, frame.height));
      }
    }
    out += pc::CursorTo(row + 1, 1);
    // Empty strings match the reset that ends each row, so the first cell states its colours
    // again.
    std::string fg;
    std::string bg;
    for (int column = 0; column < layout.columns; ++column) {
      const std::string top = PixelColourParameters(colours, false, upper[static_cast<std::size_t>(column)]);
      const std::string bottom = PixelColourParameters(colours, true, lower[static_cast<std::size_t>(column)]);
      std::string params;
      if (top != fg) params = top;
      if (bottom != bg) params += (params.empty() ? "" : ";") + bottom;
      if (!params.empty()) out += pc::Sgr(params);
      out += kUpperHalfBlock;
      fg = top;
      bg = bottom;
    }
    out += pc::kSgrReset;
  }
  return out;
}

}  // namespace platform
