// Where a picture lands in the window: a PC monitor showed every mode over
// the same 4:3 glass, so each mode is stretched to that shape, by a whole
// multiple of its width where the window has room for one.
#pragma once

namespace platform {

struct ViewRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The height a frame of this width fills at its aspect (640 at 4:3: 480).
int MonitorHeight(int frame_width, int aspect_x, int aspect_y);

// The largest whole multiple m of (frame_width x MonitorHeight) that fits
// the output, centred, the rest left black. An output smaller than one
// multiple gets the largest 4:3 rectangle that fits.
ViewRect FitPicture(int frame_width, int aspect_x, int aspect_y, int output_w, int output_h);

// A whole multiple is kept where it is at least this share of the widest
// picture of the monitor's shape that fits: the few dots it leaves are
// worth its even pixels.
struct Share {
  int numerator;
  int denominator;
};
inline constexpr Share kWholeMultipleShare{9, 10};

// Fills the output as a screen on the glass would: the whole multiple of
// FitPicture where it covers kWholeMultipleShare of the largest 4:3
// rectangle that fits, otherwise that rectangle (to be drawn by a whole
// multiple of the frame and then smoothed, so no pixel is uneven).
ViewRect FillPicture(int frame_width, int aspect_x, int aspect_y, int output_w, int output_h);

// Room a new window leaves for its frame and title bar until the desktop
// has said how large they are.
inline constexpr int kGuessedDecorationW = 16;
inline constexpr int kGuessedDecorationH = 64;

struct WindowSize {
  int w = 0;
  int h = 0;
};

// The inside of a new window whose whole frame (decoration_w and _h: its
// borders and title bar together) fits the desktop's usable area: the
// largest whole multiple of the 640x480 text view, or where not even one
// fits, the largest 4:3 size that does, never below min_w x min_h.
WindowSize StartingWindowSize(int usable_w, int usable_h, int decoration_w, int decoration_h, int min_w, int min_h);

}  // namespace platform
