// The window itself: an SDL window and either a renderer with one texture
// holding the picture at its own resolution (640x400 for text), or, where
// the renderer would have no GPU, the window's own surface. Either way the
// picture is drawn over the window at the monitor's 4:3 shape with black
// around it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "pc/pixel_frame.h"
#include "platform/gui/picture_scale.h"
#include "platform/window/window_surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

struct WindowScreen {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;  // the picture, one texel per dot
  int picture_w = 0;
  int picture_h = 0;
  int aspect_x = 4;
  int aspect_y = 3;
  // Drawn into the window's surface instead (no renderer, no texture).
  bool on_surface = false;
  WindowSurface surface;
  bool full_screen = false;
  bool video_started = false;
};

// Opens a window sized to a whole multiple of 640x480 that fits the
// desktop, drawn as PC_WINDOW_PRESENT says. False, with the reason in
// error, when no window can be had.
// The window's class (WM_CLASS, the Wayland app id) is window_class, as the
// desktop entry's StartupWMClass names it, and its icon the program's.
bool OpenWindowScreen(WindowScreen& screen, const std::string& title, const std::string& window_class,
                      std::string* error);
void CloseWindowScreen(WindowScreen& screen);

// Makes the picture texture this size, keeping it when it already is.
// True when it was (re)made, so the caller must upload all of it.
bool ResizePicture(WindowScreen& screen, int width, int height, int aspect_x, int aspect_y);
// Copies rows first_row..last_row, or a rectangle, of a picture of
// 0xRRGGBB into the window's copy of the picture.
void UploadPictureRows(WindowScreen& screen, std::span<const std::uint32_t> pixels, int first_row, int last_row);
void UploadPictureRect(WindowScreen& screen, std::span<const std::uint32_t> pixels, const PictureRect& rect);
// Draws the picture over the window and shows it: on the surface only what
// was uploaded since, unless whole.
void PresentPicture(WindowScreen& screen, bool whole);
void ToggleFullScreen(WindowScreen& screen);
// Forgets the texture (after the renderer lost it).
void DropPicture(WindowScreen& screen);

// Where the picture lands in the window's pixels now.
ViewRect PictureView(const WindowScreen& screen);
// The picture as the renderer holds it, read back at its own size.
std::optional<pc::PixelFrame> ReadBackPicture(WindowScreen& screen);

}  // namespace platform
