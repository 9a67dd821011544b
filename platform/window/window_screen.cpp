#include "platform/window/window_screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "pc/text_picture.h"
#include "platform/quote_text.h"
#include "platform/window/window_icon.h"
#include "platform/window/x11_errors.h"

namespace platform {
namespace {

constexpr int kMinimumWindowW = 320;
constexpr int kMinimumWindowH = 240;
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGB888;  // 0x00RRGGBB in a 32-bit word
constexpr unsigned int kGlRenderer = 0x1F01;             // glGetString's name for the driver

bool Fail(std::string* error, const std::string& what) {
  // SDL's reason may repeat a name it was given (the display's).
  if (error) *error = what + ": " + EscapeText(SDL_GetError());
  return false;
}

// Hidden until it can be drawn in: an OpenGL renderer makes the window
// anew, and a window shown before that would flash up and vanish, its
// place taken by another.
SDL_Window* NewWindow(const std::string& title, int width, int height) {
  // With high DPI allowed, the window's size in pixels can exceed the width and height given here,
  // which is why PictureView asks for pixels.
  return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
}

// Whether the renderer runs on the processor; an OpenGL one is asked for
// its driver's name while its context is current.
bool DrawsWithoutGpu(SDL_Renderer* renderer) {
  // No renderer at all counts as no GPU, so the auto setting goes on to try the surface.
  if (!renderer) return true;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  const char* gl_renderer = nullptr;
  // rfind at position 0 is a prefix test, so "opengl" and "opengles2" both pass. glGetString needs
  // a current context, hence the last condition.
  if (info.name && std::string(info.name).rfind("opengl", 0) == 0 && SDL_GL_GetCurrentContext()) {
    using GetString = const unsigned char* (*)(unsigned int);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get_string) gl_renderer = reinterpret_cast<const char*>(get_string(kGlRenderer));
  }
  return IsSoftwareRenderer(info.name, info.flags, gl_renderer);
}

// Once shown, the desktop says how large its decorations are: where the
// guess was short, the window is made smaller, so that its title bar and
// frame fit the usable area too, and placed in the middle of it.
void FitFrameToDesktop(SDL_Window* window, const SDL_Rect& usable) {
  int top = 0, left = 0, bottom = 0, right = 0;
  // Without border sizes there is nothing better than the guess, so the window stays as it is.
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const WindowSize fits =
      StartingWindowSize(usable.w, usable.h, left + right, top + bottom, kMinimumWindowW, kMinimumWindowH);
  // A window that already fits is left alone. Say the usable area is 1300x1024: the guess of 16x64
  // allowed 1280x960, but a real title bar of 80 makes that 1040 high, so the window drops to
  // 640x480.
  if (w + left + right <= usable.w && h + top + bottom <= usable.h) return;
  SDL_SetWindowSize(window, fits.w, fits.h);
  // left and top are added because the position is that of the window's inside, not of its frame.
  // The max with 0 keeps the frame's top left corner in the usable area even when the minimum size
  // is too large for it.
  SDL_SetWindowPosition(window, usable.x + left + std::max(0, (usable.w - fits.w - left - right) / 2),
                        usable.y + top + std::max(0, (usable.h - fits.h - top - bottom) / 2));
}

}  // namespace

bool OpenWindowScreen(WindowScreen& screen, const std::string& title, const std::string& window_class,
                      std::string* error) {
  // A window has no terminal modes to restore, so signals keep their
  // ordinary effect instead of becoming a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Only the desktop named in the environment will do: without one, SDL
  // would fall back to the console's frame buffer or to drawing nowhere.
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string drivers;
  if (x11 && *x11) drivers = "x11";
  if (wayland && *wayland) drivers += drivers.empty() ? "wayland" : ",wayland";
  if (drivers.empty()) {
    if (error) *error = "cannot open a window: no desktop (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
  // SDL names the window's class when its video starts, from these (else
  // from the program file, which is reader, not the command's name); one
  // the user set stays.
  setenv("SDL_VIDEO_X11_WMCLASS", window_class.c_str(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", window_class.c_str(), 0);
  FilterX11Errors();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string where = std::string(x11 && *x11 ? " DISPLAY=" + QuoteText(x11) : "") +
                              (wayland && *wayland ? " WAYLAND_DISPLAY=" + QuoteText(wayland) : "");
    UnfilterX11Errors();
    return Fail(error, "cannot open a window on the desktop at" + where);
  }
  screen.video_started = true;
  SDL_Rect usable{0, 0, pc::kTextPictureWidth, MonitorHeight(pc::kTextPictureWidth, 4, 3)};
  SDL_GetDisplayUsableBounds(0, &usable);
  const WindowSize size = StartingWindowSize(usable.w, usable.h, kGuessedDecorationW, kGuessedDecorationH,
                                             kMinimumWindowW, kMinimumWindowH);
  const int width = size.w;
  const int height = size.h;
  const auto setting = ParsePresentSetting(std::getenv("PC_WINDOW_PRESENT"));
  if (!setting) {
    if (error) *error = "PC_WINDOW_PRESENT must be surface, texture or auto";
    CloseWindowScreen(screen);
    return false;
  }
  screen.window = NewWindow(title, width, height);
  if (!screen.window) {
    Fail(error, "cannot open a window");
    CloseWindowScreen(screen);
    return false;
  }
  if (*setting != PresentSetting::kSurface) {
    screen.renderer = SDL_CreateRenderer(screen.window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!screen.renderer) screen.renderer = SDL_CreateRenderer(screen.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (*setting == PresentSetting::kSurface || (*setting == PresentSetting::kAuto && DrawsWithoutGpu(screen.renderer))) {
    if (screen.renderer) {
      SDL_DestroyRenderer(screen.renderer);
      screen.renderer = nullptr;
    }
    screen.on_surface = screen.window && AttachSurface(screen.window, screen.surface);
    if (!screen.on_surface && *setting == PresentSetting::kSurface) {
      Fail(error, "cannot draw in the window's surface");
      CloseWindowScreen(screen);
      return false;
    }
    if (!screen.on_surface && screen.window) {
      screen.renderer = SDL_CreateRenderer(screen.window, -1, SDL_RENDERER_TARGETTEXTURE);
    }
  }
  if (!screen.window || (!screen.renderer && !screen.on_surface)) {
    Fail(error, "cannot draw in the window");
    CloseWindowScreen(screen);
    return false;
  }
  SetProgramIcon(screen.window, window_class);
  SDL_SetWindowMinimumSize(screen.window, kMinimumWindowW, kMinimumWindowH);
  SDL_ShowWindow(screen.window);
  FitFrameToDesktop(screen.window, usable);
  SDL_StartTextInput();
  return true;
}

// Goes from the texture up to the video subsystem, since the texture belongs to the renderer and
// the renderer to the window. Each handle is tested, so any stage of a failed opening can be
// closed, and the final reset leaves no stale pointers behind.
void CloseWindowScreen(WindowScreen& screen) {
  if (screen.texture) SDL_DestroyTexture(screen.texture);
  if (screen.renderer) SDL_DestroyRenderer(screen.renderer);
  if (screen.window) SDL_DestroyWindow(screen.window);
  if (screen.video_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Quitting the video closed SDL's X connections, where a late error
  // about the window would have surfaced.
  UnfilterX11Errors();
  screen = WindowScreen{};
}

// The zero size and null texture make the next ResizePicture build a new texture and return true,
// which tells the caller to upload everything again.
void DropPicture(WindowScreen& screen) {
  if (screen.texture) SDL_DestroyTexture(screen.texture);
  screen.texture = nullptr;
  screen.picture_w = 0;
  screen.picture_h = 0;
}

bool ResizePicture(WindowScreen& screen, int width, int height, int aspect_x, int aspect_y) {
  // Stored before the early return, as two modes may share a size and differ only in shape.
  screen.aspect_x = aspect_x;
  screen.aspect_y = aspect_y;
  if (screen.on_surface) {
    screen.picture_w = width;
    screen.picture_h = height;
    return ResizeSurfacePicture(screen.surface, width, height);
  }
  if (screen.texture && screen.picture_w == width && screen.picture_h == height) return false;
  if (screen.texture) SDL_DestroyTexture(screen.texture);
  screen.texture = SDL_CreateTexture(screen.renderer, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
  // If the texture could not be made the size becomes 0x0: uploads then do nothing, and the next
  // call tries again.
  screen.picture_w = screen.texture ? width : 0;
  screen.picture_h = screen.texture ? height : 0;
  // Dots stay sharp: nearest neighbour at every multiple.
  if (screen.texture) SDL_SetTextureScaleMode(screen.texture, SDL_ScaleModeNearest);
  return true;
}

void UploadPictureRows(WindowScreen& screen, std::span<const std::uint32_t> pixels, int first_row, int last_row) {
  // Both rows are included, so 3..5 is a height of 3. A last row before the first gives a height
  // of 0 or less, which UploadPictureRect ignores.
  UploadPictureRect(screen, pixels, PictureRect{0, first_row, screen.picture_w, last_row - first_row + 1});
}

void UploadPictureRect(WindowScreen& screen, std::span<const std::uint32_t> pixels, const PictureRect& rect) {
  // pixels is the whole picture, not just the rectangle, because the rectangle is looked up at its
  // place within it.
  if (pixels.size() < static_cast<std::size_t>(screen.picture_w) * screen.picture_h) return;
  if (rect.w <= 0 || rect.h <= 0) return;
  if (screen.on_surface) {
    CopyToSurfacePicture(screen.surface, pixels, rect);
    return;
  }
  if (!screen.texture) return;
  const SDL_Rect area{rect.x, rect.y, rect.w, rect.h};
  // Starts at the rectangle's first dot but steps by the full picture row. In a picture 640 wide,
  // a rectangle at (8, 16) starts at dot 16 * 640 + 8 = 10248 and each row is 2560 bytes further
  // on.
  SDL_UpdateTexture(screen.texture, &area, pixels.data() + static_cast<std::size_t>(rect.y) * screen.picture_w + rect.x,
                    screen.picture_w * static_cast<int>(sizeof(std::uint32_t)));
}

// Worked out on each call, so a resize or full-screen switch needs no bookkeeping. With neither a
// renderer nor a surface the output stays 0x0 and the view is empty.
ViewRect PictureView(const WindowScreen& screen) {
  int output_w = 0;
  int output_h = 0;
  if (screen.renderer) SDL_GetRendererOutputSize(screen.renderer, &output_w, &output_h);
  if (screen.on_surface) SDL_GetWindowSizeInPixels(screen.window, &output_w, &output_h);
  return FitPicture(screen.picture_w, screen.aspect_x, screen.aspect_y, output_w, output_h);
}

// whole matters only on the surface. A renderer's back buffer cannot be relied on after a present,
// so that path clears and draws everything each time.
void PresentPicture(WindowScreen& screen, bool whole) {
  if (screen.on_surface) {
    PresentSurface(screen.window, screen.surface, PictureView(screen), whole);
    return;
  }
  if (!screen.renderer) return;
  SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(screen.renderer);
  if (screen.texture) {
    const ViewRect view = PictureView(screen);
    const SDL_Rect target{view.x, view.y, view.w, view.h};
    SDL_RenderCopy(screen.renderer, screen.texture, nullptr, &target);
  }
  SDL_RenderPresent(screen.renderer);
}

void ToggleFullScreen(WindowScreen& screen) {
  screen.full_screen = !screen.full_screen;
  // The desktop flavour of full screen keeps the monitor's mode and only enlarges the window, so
  // the picture is scaled by PictureView as usual.
  SDL_SetWindowFullscreen(screen.window, screen.full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_ShowCursor(screen.full_screen ? SDL_DISABLE : SDL_ENABLE);
}

// Gives nothing when there is no picture or a step fails. The surface path reads the scaled window
// pixels, while the renderer path redraws the texture at its own size.
std::optional<pc::PixelFrame> ReadBackPicture(WindowScreen& screen) {
  if (screen.on_surface) {
    auto frame = ReadBackSurface(screen.surface, PictureView(screen));
    if (frame) {
      frame->aspect_x = screen.aspect_x;
      frame->aspect_y = screen.aspect_y;
    }
    return frame;
  }
  if (!screen.texture) return std::nullopt;
  // Reading the window back gives only its viewport; a target texture of
  // the picture's own size gives every dot, whatever the window's size.
  SDL_Texture* target =
      SDL_CreateTexture(screen.renderer, kPixelFormat, SDL_TEXTUREACCESS_TARGET, screen.picture_w, screen.picture_h);
  if (!target) return std::nullopt;
  pc::PixelFrame frame;
  frame.width = screen.picture_w;
  frame.height = screen.picture_h;
  frame.aspect_x = screen.aspect_x;
  frame.aspect_y = screen.aspect_y;
  frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, 0);
  // Null rectangles cover the whole texture and the whole target, which are the same size, so each
  // dot lands on one pixel. The chain stops at the first failure.
  bool read = SDL_SetRenderTarget(screen.renderer, target) == 0 &&
              SDL_RenderCopy(screen.renderer, screen.texture, nullptr, nullptr) == 0 &&
              SDL_RenderReadPixels(screen.renderer, nullptr, kPixelFormat, frame.pixels.data(),
                                   frame.width * static_cast<int>(sizeof(std::uint32_t))) == 0;
  // The window must be the target again before the texture is destroyed, and also after a failure,
  // or later drawing would miss the window.
  SDL_SetRenderTarget(screen.renderer, nullptr);
  SDL_DestroyTexture(target);
  if (!read) return std::nullopt;
  // The top byte carries no colour in this format, so it is cleared to leave plain 0xRRGGBB.
  for (std::uint32_t& pixel : frame.pixels) pixel &= 0xFFFFFF;
  return frame;
}

}  // namespace platform
