// Drawing straight into the window's own surface, for renderers without a
// GPU (SDL's software renderer, Mesa's llvmpipe): there a texture path
// clears, scales and sends the whole window for every change, while the
// surface takes only the changed dots, scaled by nearest neighbour, and
// sends only their rectangles to the desktop. A window has either a
// surface or a renderer, never both.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pc/pixel_frame.h"
#include "platform/gui/picture_scale.h"

struct SDL_Window;
struct SDL_Surface;

namespace platform {

// PC_WINDOW_PRESENT: how the window is drawn. "auto" (or unset) takes the
// surface where the renderer has no GPU and a texture otherwise.
enum class PresentSetting { kAuto, kTexture, kSurface };
std::optional<PresentSetting> ParsePresentSetting(const char* value);

// Whether a renderer draws on the processor: SDL's software renderer, or
// OpenGL on one of Mesa's software rasterisers (gl_renderer is the
// driver's GL_RENDERER string, null when there is none).
bool IsSoftwareRenderer(const char* renderer_name, std::uint32_t renderer_flags, const char* gl_renderer);

// A rectangle of the picture, in its own dots.
struct PictureRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

struct WindowSurface {
  SDL_Surface* surface = nullptr;  // the window's, SDL's to free
  int surface_w = 0;
  int surface_h = 0;
  std::vector<std::uint32_t> picture;  // at its own size, 0xRRGGBB
  int picture_w = 0;
  int picture_h = 0;
  std::vector<PictureRect> changed;  // drawn into picture, not yet shown
  std::vector<int> column_dots;      // for each column of the view, its picture dot
  ViewRect scaled_for;               // the view column_dots was made for
};

// Takes the window's surface, drawn by the processor and sent to the
// desktop as it is (no texture in between). False when the desktop has
// none to give (Wayland).
bool AttachSurface(SDL_Window* window, WindowSurface& surface);

// Makes the picture this size; true when it changed, so all of it must be
// given again.
bool ResizeSurfacePicture(WindowSurface& surface, int width, int height);
// Copies a rectangle of a picture of 0xRRGGBB into the surface's picture.
void CopyToSurfacePicture(WindowSurface& surface, std::span<const std::uint32_t> pixels, const PictureRect& rect);
// Shows the picture at view: all of it, black around, when whole (or the
// window's surface is new); otherwise only the rectangles copied since.
void PresentSurface(SDL_Window* window, WindowSurface& surface, const ViewRect& view, bool whole);

// Nearest neighbour: a window pixel shows the dot its centre falls on.
// DotAt gives the dot of `dots` under pixel `pixel` of a view `span`
// pixels long; dot d covers pixels [DotStart(d), DotStart(d + 1)).
int DotAt(int pixel, int span, int dots);
int DotStart(int dot, int dots, int span);

// What the surface shows, read back at the picture's own size: the window
// pixel at the top left of every dot.
std::optional<pc::PixelFrame> ReadBackSurface(const WindowSurface& surface, const ViewRect& view);

}  // namespace platform
