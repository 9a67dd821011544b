// Choosing how the window is drawn, and the nearest-neighbour mapping the
// window's surface is drawn by.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/window/window_surface.h"

namespace platform {
namespace {

TEST(WindowSurface, SoftwareRenderersAreToldFromGpuOnes) {
  struct Case {
    const char* name;
    std::uint32_t flags;
    const char* gl_renderer;
    bool software;
  };
  const Case cases[] = {
      {"software", SDL_RENDERER_SOFTWARE, nullptr, true},
      {"software", 0, nullptr, true},
      {"opengl", SDL_RENDERER_ACCELERATED, "llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"opengl", SDL_RENDERER_ACCELERATED, "softpipe", true},
      {"opengles2", SDL_RENDERER_ACCELERATED, "Mesa OffScreen / swrast", true},
      {"opengl", SDL_RENDERER_ACCELERATED, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
      {"opengl", SDL_RENDERER_ACCELERATED, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"opengl", SDL_RENDERER_ACCELERATED, nullptr, false},
      {"direct3d11", SDL_RENDERER_ACCELERATED, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSoftwareRenderer(c.name, c.flags, c.gl_renderer), c.software)
        << c.name << " / " << (c.gl_renderer ? c.gl_renderer : "(no GL)");
  }
}

TEST(WindowSurface, PresentSettingNamesThePath) {
  EXPECT_EQ(ParsePresentSetting(nullptr), PresentSetting::kAuto);
  EXPECT_EQ(ParsePresentSetting(""), PresentSetting::kAuto);
  EXPECT_EQ(ParsePresentSetting("auto"), PresentSetting::kAuto);
  EXPECT_EQ(ParsePresentSetting("texture"), PresentSetting::kTexture);
  EXPECT_EQ(ParsePresentSetting("surface"), PresentSetting::kSurface);
  EXPECT_EQ(ParsePresentSetting("Surface"), std::nullopt);
  EXPECT_EQ(ParsePresentSetting("gpu"), std::nullopt);
}

// Every window pixel of a view shows the dot DotAt names, and that dot's
// span from DotStart holds exactly the pixels that show it: a cell drawn
// alone covers the same pixels as the whole picture drawn at once.
TEST(WindowSurface, DotSpansTileTheViewAsNearestNeighbourSamples) {
  struct Case {
    int dots;
    int span;
  };
  const Case cases[] = {{400, 480}, {400, 960}, {400, 1080}, {640, 1280}, {200, 240},
                        {348, 540}, {640, 400}, {400, 300},  {640, 640}};
  for (const Case& c : cases) {
    EXPECT_EQ(DotStart(0, c.dots, c.span), 0) << c.dots << " over " << c.span;
    EXPECT_EQ(DotStart(c.dots, c.dots, c.span), c.span) << c.dots << " over " << c.span;
    for (int pixel = 0; pixel < c.span; ++pixel) {
      const int dot = DotAt(pixel, c.span, c.dots);
      ASSERT_TRUE(dot >= 0 && dot < c.dots && DotStart(dot, c.dots, c.span) <= pixel &&
                  pixel < DotStart(dot + 1, c.dots, c.span))
          << "pixel " << pixel << " shows dot " << dot << " (" << c.dots << " dots over " << c.span << ")";
    }
  }
}

}  // namespace
}  // namespace platform
