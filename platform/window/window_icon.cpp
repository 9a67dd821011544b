#include "platform/window/window_icon.h"

#include <cstdint>
#include <span>

#include "platform/snapshot/png_file.h"

namespace platform {

// The icons' PNG files, embedded by the build.
extern const std::span<const std::uint8_t> MagazineIcon;
extern const std::span<const std::uint8_t> PictureIcon;

void SetProgramIcon(SDL_Window* window, const std::string& window_class) {
  const std::span<const std::uint8_t> png = window_class == "zavovu-picshow" ? PictureIcon : MagazineIcon;
  std::string error;
  const auto icon = DecodeRgbaPng(png, &error);
  if (!icon) return;
  // 0xAARRGGBB in a 32-bit word, as DecodeRgbaPng gives each pixel.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon->pixels.data()), icon->width, icon->height, 32,
                                         icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace platform
