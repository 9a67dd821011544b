/*
 * Works out where a picture goes in a window or page, given its width in dots and the monitor's
 * aspect. Whole multiples of the picture are tried first, and the largest rectangle of that aspect
 * serves when none fits or when the multiple leaves too much room unused.
 */
#include "platform/gui/picture_scale.h"

#include <algorithm>

#include "pc/text_picture.h"

namespace platform {
// Rounds to the nearest line: 640 at 4:3 gives 480, and 642 gives 482 from 481.5.
int MonitorHeight(int frame_width, int aspect_x, int aspect_y) {
  if (aspect_x <= 0 || aspect_y <= 0) return 0;
  return (frame_width * aspect_y + aspect_x / 2) / aspect_x;
}

namespace {

// The largest rectangle of the aspect that fits the output, centred.
ViewRect LargestAtAspect(int aspect_x, int aspect_y, int output_w, int output_h) {
  ViewRect view;
  // Cross-multiplied in 64 bits to compare shapes without rounding: 1000x600 at 4:3 is limited by
  // its height and gives 800x600 at x 100.
  if (static_cast<long long>(output_w) * aspect_y <= static_cast<long long>(output_h) * aspect_x) {
    view.w = output_w;
    view.h = static_cast<int>(static_cast<long long>(output_w) * aspect_y / aspect_x);
  } else {
    view.h = output_h;
    view.w = static_cast<int>(static_cast<long long>(output_h) * aspect_x / aspect_y);
  }
  view.x = (output_w - view.w) / 2;
  view.y = (output_h - view.h) / 2;
  return view;
}

}  // namespace

ViewRect FitPicture(int frame_width, int aspect_x, int aspect_y, int output_w, int output_h) {
  const int unit_w = frame_width;
  const int unit_h = MonitorHeight(frame_width, aspect_x, aspect_y);
  if (unit_w <= 0 || unit_h <= 0 || output_w <= 0 || output_h <= 0) return {};
  // The tighter side decides: 640x480 in 1920x1080 fits 3 times across but 2 down, giving
  // 1280x960.
  const int multiple = std::min(output_w / unit_w, output_h / unit_h);
  if (multiple < 1) return LargestAtAspect(aspect_x, aspect_y, output_w, output_h);
  ViewRect view;
  view.w = unit_w * multiple;
  view.h = unit_h * multiple;
  view.x = (output_w - view.w) / 2;
  view.y = (output_h - view.h) / 2;
  return view;
}

ViewRect FillPicture(int frame_width, int aspect_x, int aspect_y, int output_w, int output_h) {
  const ViewRect whole = FitPicture(frame_width, aspect_x, aspect_y, output_w, output_h);
  if (whole.w <= 0) return whole;
  const ViewRect largest = LargestAtAspect(aspect_x, aspect_y, output_w, output_h);
  // Compares the widths' ratio with the share without dividing; in 1920x1080 that is 1280 against
  // 1440.
  return whole.w * kWholeMultipleShare.denominator >= largest.w * kWholeMultipleShare.numerator ? whole : largest;
}

WindowSize StartingWindowSize(int usable_w, int usable_h, int decoration_w, int decoration_h, int min_w, int min_h) {
  const ViewRect view = FitPicture(pc::kTextPictureWidth, 4, 3, std::max(0, usable_w - decoration_w),
                                   std::max(0, usable_h - decoration_h));
  // The minimum wins even over the usable area, and also covers an empty fit.
  return {std::max(view.w, min_w), std::max(view.h, min_h)};
}

}  // namespace platform
