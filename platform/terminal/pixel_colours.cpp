/*
 * Chooses a colour depth from the environment values, then turns an RGB value into SGR parameters
 * for that depth. PixelColourParameters joins the two: it hands the value on unreduced for 24-bit
 * colour, or first reduces it with NearestPalette256 or NearestPcColour. Both measure closeness by
 * squared distance over the three channels.
 */
#include "platform/terminal/pixel_colours.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "pc/ansi_escape.h"
#include "pc/text_picture.h"
#include "platform/terminal/terminal_presenter.h"

namespace platform {
namespace {

// The levels of each channel in the palette's cube (entries 16-231), and
// the grey ramp (232-255): 8, 18, ... 238.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kGreyFirst = 232;
constexpr int kGreySteps = 24;

int Red(std::uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xFF); }
int Green(std::uint32_t rgb) { return static_cast<int>(rgb >> 8 & 0xFF); }
int Blue(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

// No root is taken, since the results are only compared; the largest, 3 * 255 * 255 = 195075, fits
// an int.
int Distance(int r, int g, int b, int r2, int g2, int b2) {
  return (r - r2) * (r - r2) + (g - g2) * (g - g2) + (b - b2) * (b - b2);
}

int NearestLevel(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    // The strict comparison leaves a tie with the lower level: 115 lies 20 from both 95 and 135
    // and gives 95.
    if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value)) best = i;
  }
  return best;
}

// Terminal kinds whose terminfo entries have 8 or 16 colours.
bool NamesFewColours(std::string_view term) {
  for (const std::string_view few : {"linux", "vt100", "vt102", "vt220", "ansi", "cons25", "cygwin", "xterm",
                                     "xterm-color", "screen", "tmux", "rxvt", "putty", "dumb"}) {
    // Whole names only, so xterm-256color is not taken for xterm.
    if (term == few) return true;
  }
  for (const std::string_view tail : {"-8color", "-16color"}) {
    if (term.size() > tail.size() && term.substr(term.size() - tail.size()) == tail) return true;
  }
  return false;
}

}  // namespace

PixelColours PixelColoursFor(const char* colorterm, const char* term) {
  // COLORTERM is asked first, so it wins even when TERM names a terminal of few colours.
  if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
    return PixelColours::kTrueColor;
  }
  if (term && NamesFewColours(term)) return PixelColours::kAnsi16;
  return PixelColours::kPalette256;
}

int NearestPalette256(std::uint32_t rgb) {
  const int r = Red(rgb), g = Green(rgb), b = Blue(rgb);
  const int cr = NearestLevel(r), cg = NearestLevel(g), cb = NearestLevel(b);
  const int cube = Distance(r, g, b, kCubeLevels[cr], kCubeLevels[cg], kCubeLevels[cb]);
  // The grey nearest to the mean, one of 24 steps of 10 from 8.
  const int mean = (r + g + b) / 3;
  // Adding 5 rounds to the nearest step: a mean of 100 gives 97 / 10 = 9, level 98. The clamp
  // holds white, which would give 25, at the last step, 23.
  const int step = std::clamp((mean - 8 + 5) / 10, 0, kGreySteps - 1);
  const int level = 8 + 10 * step;
  const int grey = Distance(r, g, b, level, level, level);
  // 0x808080 matches grey 128 exactly, index 244; 0xFF0000 is in the cube, index 16 + 36 * 5 =
  // 196. A tie goes to the cube.
  return grey < cube ? kGreyFirst + step : 16 + 36 * cr + 6 * cg + cb;
}

int NearestPcColour(std::uint32_t rgb) {
  int best = 0;
  int best_distance = -1;
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t pc = pc::kPcTextColors[static_cast<std::size_t>(i)];
    const int d = Distance(Red(rgb), Green(rgb), Blue(rgb), Red(pc), Green(pc), Blue(pc));
    if (best_distance < 0 || d < best_distance) best = i, best_distance = d;
  }
  return best;
}

std::string PixelColourParameters(PixelColours colours, bool background, std::uint32_t rgb) {
  switch (colours) {
    case PixelColours::kTrueColor:
      return pc::RgbParameters(!background, rgb);
    case PixelColours::kPalette256:
      return std::string(background ? "48;5;" : "38;5;") + std::to_string(NearestPalette256(rgb));
    case PixelColours::kAnsi16: {
      // The text screen's own foreground codes; a background is 10 more
      // (40-47, and 100-107 for the bright ones).
      const int foreground =
          std::stoi(ForegroundParameters(ColorMode::kAnsi16, static_cast<std::uint8_t>(NearestPcColour(rgb))));
      // stoi reads just the leading number, so this relies on the code being a single one.
      return std::to_string(background ? foreground + 10 : foreground);
    }
  }
  return {};
}

}  // namespace platform
