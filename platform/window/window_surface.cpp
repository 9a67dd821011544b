/*
 * Draws the picture on the processor, straight into the window's SDL surface. CopyToSurfacePicture
 * keeps a copy of the dots and notes which rectangles changed; PresentSurface scales those, or the
 * whole picture, into the surface and shows them. DotStart and DotAt do the mapping between dots
 * and window pixels. AttachSurface and ResizeSurfacePicture must have run before anything can be
 * drawn.
 */
#include "platform/window/window_surface.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

// The names Mesa gives its rasterisers that run on the processor.
constexpr std::string_view kSoftwareGlRenderers[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};

// Writes 0xRRGGBB dots in the surface's own format; the window surface of
// a 24-bit X server takes them as they are.
class DotWriter {
 public:
  // Made anew for each rectangle scaled, so it holds no format from a surface SDL has since
  // replaced.
  explicit DotWriter(SDL_Surface* surface)
      : format_(surface->format),
        bytes_(surface->format->BytesPerPixel),
        as_is_(surface->format->format == SDL_PIXELFORMAT_RGB888) {}

  void Put(std::uint8_t* at, std::uint32_t rgb) {
    if (as_is_) {
      std::memcpy(at, &rgb, sizeof rgb);
      return;
    }
    // Neighbouring pixels often share a colour, so the last mapping is kept and SDL_MapRGB runs
    // only when the colour changes.
    if (rgb != last_in_) {
      last_in_ = rgb;
      last_out_ =
          SDL_MapRGB(format_, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb));
    }
    // The mapped value sits in the low bytes of a little-endian word.
    std::memcpy(at, &last_out_, bytes_);
  }
  int bytes() const { return bytes_; }

 private:
  const SDL_PixelFormat* format_;
  int bytes_;
  bool as_is_;
  // No 0xRRGGBB dot has its top byte set, so the first dot cannot match this and is mapped.
  std::uint32_t last_in_ = 0xFFFFFFFF;
  std::uint32_t last_out_ = 0;
};

// Scales one rectangle of the picture into the surface; gives the window
// rectangle it covered (empty when none of it is on the surface).
SDL_Rect ScaleIntoSurface(WindowSurface& s, const ViewRect& view, const PictureRect& rect) {
  // Both edges come from DotStart, so rectangles that touch in the picture touch in the window
  // with no gap or overlap. With 640 dots over 1280 pixels, x 8 and w 8 cover pixels 16 to 31.
  int x0 = view.x + DotStart(rect.x, s.picture_w, view.w);
  int x1 = view.x + DotStart(rect.x + rect.w, s.picture_w, view.w);
  int y0 = view.y + DotStart(rect.y, s.picture_h, view.h);
  int y1 = view.y + DotStart(rect.y + rect.h, s.picture_h, view.h);
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, s.surface_w);
  y1 = std::min(y1, s.surface_h);
  // Besides lying off the surface, a rectangle can vanish when the picture is shrunk: with 640
  // dots over 320 pixels, dot 0 alone starts and ends at pixel 0.
  if (x0 >= x1 || y0 >= y1) return SDL_Rect{0, 0, 0, 0};
  // The column table is kept between calls, since a present may scale many rectangles for one
  // view. ResizeSurfacePicture resets scaled_for because the table also depends on the picture's
  // width.
  if (s.scaled_for.x != view.x || s.scaled_for.w != view.w ||
      s.column_dots.size() != static_cast<std::size_t>(view.w)) {
    s.column_dots.resize(static_cast<std::size_t>(view.w));
    for (int dx = 0; dx < view.w; ++dx) {
      s.column_dots[static_cast<std::size_t>(dx)] = static_cast<int>(static_cast<long long>(dx) * s.picture_w / view.w);
    }
    s.scaled_for = view;
  }
  DotWriter writer(s.surface);
  auto* base = static_cast<std::uint8_t*>(s.surface->pixels);
  for (int dy = y0; dy < y1; ++dy) {
    // Counted from the view's top, not from y0, so clipping does not shift the picture.
    const auto sy = static_cast<std::size_t>(DotAt(dy - view.y, view.h, s.picture_h));
    const std::uint32_t* from = s.picture.data() + sy * static_cast<std::size_t>(s.picture_w);
    // Rows are pitch bytes apart, which can be more than width times bytes per pixel.
    std::uint8_t* to = base + static_cast<std::size_t>(dy) * static_cast<std::size_t>(s.surface->pitch);
    for (int dx = x0; dx < x1; ++dx) {
      writer.Put(to + static_cast<std::size_t>(dx) * static_cast<std::size_t>(writer.bytes()),
                 from[s.column_dots[static_cast<std::size_t>(dx - view.x)]]);
    }
  }
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Null and empty both mean auto. Words must match exactly, and the empty result lets
// OpenWindowScreen report a bad one.
std::optional<PresentSetting> ParsePresentSetting(const char* value) {
  if (!value || !*value) return PresentSetting::kAuto;
  const std::string_view name(value);
  if (name == "auto") return PresentSetting::kAuto;
  if (name == "texture") return PresentSetting::kTexture;
  if (name == "surface") return PresentSetting::kSurface;
  return std::nullopt;
}

bool IsSoftwareRenderer(const char* renderer_name, std::uint32_t renderer_flags, const char* gl_renderer) {
  if (renderer_flags & SDL_RENDERER_SOFTWARE) return true;
  if (renderer_name && std::string_view(renderer_name) == "software") return true;
  // With no OpenGL name to judge by, a renderer that is not flagged or named as software counts as
  // using the GPU.
  if (!gl_renderer) return false;
  const std::string_view driver(gl_renderer);
  // Searches within the name, as drivers add details such as versions around it.
  return std::any_of(std::begin(kSoftwareGlRenderers), std::end(kSoftwareGlRenderers),
                     [&](std::string_view name) { return driver.find(name) != std::string_view::npos; });
}

int DotStart(int dot, int dots, int span) {
  // The first window pixel whose centre falls on the dot.
  if (dots <= 0 || span <= 0) return 0;
  // Pixel p has its centre on or past the dot's edge when (2p + 1) * dots >= 2 * dot * span; the
  // division below rounds up to the first such p. For dot 1 of 4 over 10 pixels: from is 16, and
  // (16 + 7) / 8 = 2. A dot equal to dots gives span, the end of the last dot.
  const long long from = 2LL * dot * span - dots;
  if (from <= 0) return 0;
  return static_cast<int>((from + 2LL * dots - 1) / (2LL * dots));
}

// The dot under the pixel's centre: over 10 pixels and 4 dots, pixel 1 gives 12 / 20 = 0 and pixel
// 2 gives 20 / 20 = 1, agreeing with DotStart. span must not be 0.
int DotAt(int pixel, int span, int dots) { return static_cast<int>((2LL * pixel + 1) * dots / (2LL * span)); }

bool AttachSurface(SDL_Window* window, WindowSurface& surface) {
  // The X11 surface itself (shared memory, or plain image requests), not a
  // texture SDL would stretch over the window for it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The hint above has to be set before this call makes the surface. SDL owns the surface along
  // with the window, so it is not freed here.
  surface.surface = SDL_GetWindowSurface(window);
  if (!surface.surface) return false;
  surface.surface_w = surface.surface->w;
  surface.surface_h = surface.surface->h;
  return true;
}

bool ResizeSurfacePicture(WindowSurface& surface, int width, int height) {
  // The same size keeps the dots and the pending changes. Any other size starts from black and
  // drops rectangles that were measured on the old picture.
  if (surface.picture_w == width && surface.picture_h == height && !surface.picture.empty()) return false;
  surface.picture.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  surface.picture_w = width;
  surface.picture_h = height;
  surface.changed.clear();
  surface.scaled_for = ViewRect{};
  return true;
}

void CopyToSurfacePicture(WindowSurface& surface, std::span<const std::uint32_t> pixels, const PictureRect& rect) {
  const int w = surface.picture_w;
  // A rectangle reaching outside the picture is dropped whole, not clipped, and is not noted as
  // changed.
  if (rect.w <= 0 || rect.h <= 0 || rect.x < 0 || rect.y < 0 || rect.x + rect.w > w ||
      rect.y + rect.h > surface.picture_h || pixels.size() < surface.picture.size()) {
    return;
  }
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(rect.x);
    std::copy_n(pixels.data() + at, rect.w, surface.picture.data() + at);
  }
  surface.changed.push_back(rect);
}

void PresentSurface(SDL_Window* window, WindowSurface& surface, const ViewRect& view, bool whole) {
  // A resize or a full-screen switch leaves SDL a new surface to make.
  SDL_Surface* now = SDL_GetWindowSurface(window);
  // Returns with the changed list intact, so those rectangles are drawn by a later present.
  if (!now) return;
  if (now != surface.surface || now->w != surface.surface_w || now->h != surface.surface_h) {
    surface.surface = now;
    surface.surface_w = now->w;
    surface.surface_h = now->h;
    // A new surface holds nothing of the picture, so the changed rectangles alone would not do.
    whole = true;
  }
  if (SDL_MUSTLOCK(now)) SDL_LockSurface(now);
  if (whole) {
    // Blackens the bars around the view too. The branch for changed rectangles never touches them,
    // so a view that moved within the same surface, as after a change of aspect, needs whole.
    SDL_FillRect(now, nullptr, SDL_MapRGB(now->format, 0, 0, 0));
    if (surface.picture_w > 0 && surface.picture_h > 0) {
      ScaleIntoSurface(surface, view, PictureRect{0, 0, surface.picture_w, surface.picture_h});
    }
    if (SDL_MUSTLOCK(now)) SDL_UnlockSurface(now);
    SDL_UpdateWindowSurface(window);
  } else {
    std::vector<SDL_Rect> shown;
    shown.reserve(surface.changed.size());
    for (const PictureRect& rect : surface.changed) {
      const SDL_Rect covered = ScaleIntoSurface(surface, view, rect);
      if (covered.w > 0 && covered.h > 0) shown.push_back(covered);
    }
    // Unlocked before the update, because SDL should not be handed a surface that is still locked.
    if (SDL_MUSTLOCK(now)) SDL_UnlockSurface(now);
    if (!shown.empty()) SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
  }
  surface.changed.clear();
}

// Samples one window pixel for each dot instead of returning the stored picture, so the result
// shows what was really drawn. A view that runs off the surface gives nothing.
std::optional<pc::PixelFrame> ReadBackSurface(const WindowSurface& surface, const ViewRect& view) {
  SDL_Surface* s = surface.surface;
  if (!s || surface.picture_w <= 0 || surface.picture_h <= 0) return std::nullopt;
  pc::PixelFrame frame;
  frame.width = surface.picture_w;
  frame.height = surface.picture_h;
  frame.pixels.assign(surface.picture.size(), 0);
  const int bytes = s->format->BytesPerPixel;
  const auto* base = static_cast<const std::uint8_t*>(s->pixels);
  for (int py = 0; py < frame.height; ++py) {
    const int y = view.y + DotStart(py, frame.height, view.h);
    for (int px = 0; px < frame.width; ++px) {
      const int x = view.x + DotStart(px, frame.width, view.w);
      if (x < 0 || y < 0 || x >= s->w || y >= s->h) return std::nullopt;
      // Cleared first because formats of 2 or 3 bytes fill only part of the word.
      Uint32 value = 0;
      std::memcpy(&value,
                  base + static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch) +
                      static_cast<std::size_t>(x) * static_cast<std::size_t>(bytes),
                  static_cast<std::size_t>(bytes));
      Uint8 r = 0;
      Uint8 g = 0;
      Uint8 b = 0;
      SDL_GetRGB(value, s->format, &r, &g, &b);
      frame
          .pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(px)] =
          static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
    }
  }
  return frame;
}

}  // namespace platform
