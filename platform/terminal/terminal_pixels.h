// A graphics picture on a text terminal: each cell shows two pixels, one
// above the other, as an upper half block whose foreground is the upper
// pixel and whose background is the lower, in the colours the terminal
// has (pixel_colours.h). The frame is
// scaled to fit the terminal while keeping the monitor's shape (a frame
// fills a 4:3 screen whatever its resolution); a terminal cell is about
// twice as tall as wide, so its two halves are close to square.
#pragma once

#include <string>

#include "pc/pixel_frame.h"
#include "platform/terminal/pixel_colours.h"

namespace platform {

// The picture's size in cells on a terminal of the given size.
struct PixelLayout {
  int columns = 0;
  int rows = 0;
};
PixelLayout LayOutPixels(const pc::PixelFrame& frame, int terminal_columns, int terminal_rows);

// The bytes that clear the terminal and paint the frame at its top left.
std::string PaintPixels(const pc::PixelFrame& frame, const PixelLayout& layout,
                        PixelColours colours = PixelColours::kTrueColor);

}  // namespace platform
