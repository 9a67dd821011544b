#include "tools/scene_render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/picture_builder.h"

namespace tools {
namespace {

constexpr int kWidth = kPictureWidth;
constexpr int kHeight = kPictureHeight;
constexpr int kHorizon = 118;
constexpr double kSunX = 160.0;
constexpr double kSunY = 100.0;
constexpr double kSunRadius = 36.0;
// Below this line the ridges hide the sky and the lower sun.
constexpr double kSkyShown = 104.0;
constexpr double kSunShown = 42.0;

struct Rgb {
  double r = 0;
  double g = 0;
  double b = 0;
};

struct Stop {
  double at = 0;
  Rgb colour;
};

// A gradient of the palette: count entries from base, coloured along stops.
struct Ramp {
  int base = 0;
  int count = 0;
  std::vector<Stop> stops;
};

enum class Material { kSky, kSun, kFarRidge, kMidRidge, kNearRidge, kStar, kWaterSky, kWaterSun, kWaterRidge, kShadow };

// The 240 free entries, in material order.
const std::array<Ramp, 10>& Ramps() {
  static const std::array<Ramp, 10> ramps = {{
      {16,
       64,
       {{0.0, {14, 10, 40}},
        {0.35, {60, 28, 96}},
        {0.6, {150, 56, 120}},
        {0.8, {236, 110, 100}},
        {0.92, {252, 170, 90}},
        {1.0, {255, 214, 140}}}},
      {80, 24, {{0.0, {255, 246, 180}}, {0.5, {255, 190, 92}}, {1.0, {246, 96, 72}}}},
      {104, 12, {{0.0, {112, 56, 116}}, {1.0, {204, 112, 140}}}},
      {116, 12, {{0.0, {56, 26, 76}}, {1.0, {140, 68, 108}}}},
      {128, 12, {{0.0, {18, 10, 34}}, {1.0, {72, 36, 70}}}},
      {140, 12, {{0.0, {80, 76, 130}}, {1.0, {255, 255, 250}}}},
      {152,
       48,
       {{0.0, {8, 8, 34}},
        {0.35, {34, 22, 76}},
        {0.6, {90, 42, 100}},
        {0.8, {150, 76, 96}},
        {0.92, {170, 112, 92}},
        {1.0, {186, 140, 110}}}},
      {200, 20, {{0.0, {255, 226, 150}}, {1.0, {200, 84, 70}}}},
      {220, 16, {{0.0, {10, 8, 26}}, {1.0, {100, 54, 100}}}},
      {236, 20, {{0.0, {4, 4, 10}}, {1.0, {58, 40, 62}}}},
  }};
  return ramps;
}

const Ramp& RampOf(Material material) { return Ramps()[static_cast<std::size_t>(material)]; }

Rgb ColourAt(const Ramp& ramp, double t) {
  const auto& stops = ramp.stops;
  if (t <= stops.front().at) return stops.front().colour;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const double f = (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
      const Rgb& a = stops[i - 1].colour;
      const Rgb& b = stops[i].colour;
      return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
    }
  }
  return stops.back().colour;
}

// An 8-bit level the DAC shows unchanged: six bits widened as it widens them.
std::uint32_t OnDacGrid(double level) {
  const int six = std::clamp(static_cast<int>(std::lround(level * 63.0 / 255.0)), 0, 63);
  return static_cast<std::uint32_t>((six << 2) | (six >> 4));
}

std::uint32_t PackColour(const Rgb& c) { return (OnDacGrid(c.r) << 16) | (OnDacGrid(c.g) << 8) | OnDacGrid(c.b); }

std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

double HashUnit(std::uint32_t x) { return static_cast<double>(Hash(x) & 0xFFFFFF) / 16777216.0; }

// Smooth one-dimensional value noise, summed over octaves: 0 to about 1.
double RidgeNoise(double x, std::uint32_t seed) {
  double sum = 0;
  double amplitude = 0.5;
  for (int octave = 0; octave < 4; ++octave) {
    const double cell = std::floor(x);
    const double f = x - cell;
    const double s = f * f * (3 - 2 * f);
    const auto i = static_cast<std::uint32_t>(static_cast<std::int64_t>(cell) + 1000);
    const std::uint32_t key = seed * 7919u + static_cast<std::uint32_t>(octave) * 104729u;
    sum += amplitude * (HashUnit(i + key) * (1 - s) + HashUnit(i + 1 + key) * s);
    x *= 2.03;
    amplitude *= 0.5;
  }
  return sum;
}

// The top line of each ridge: lower in the middle, where the valley opens
// on the sun.
double RidgeTop(Material ridge, double x) {
  const double d = std::abs(x - kSunX) / kSunX;
  switch (ridge) {
    case Material::kFarRidge:
      return 104 - 34 * std::pow(d, 1.3) - 14 * RidgeNoise(x / 38.0, 1);
    case Material::kMidRidge:
      return 112 - 46 * std::pow(d, 1.6) - 10 * RidgeNoise(x / 22.0, 2);
    default:
      return 119 - 60 * std::pow(d, 2.2) - 8 * RidgeNoise(x / 13.0, 3);
  }
}

// What lies at a point of the land and sky above the lake, and how far
// along its ramp.
struct Sample {
  Material material = Material::kSky;
  double t = 0;
};

bool InSunSlit(double y) {
  // Below its upper third the sun is cut by bands that widen towards the horizon.
  const double from_top = (y - (kSunY - kSunRadius)) / (2 * kSunRadius);
  if (from_top < 0.32) return false;
  const int row = static_cast<int>(y) % 6;
  const int gap = 1 + static_cast<int>((from_top - 0.32) * 6);
  return row < gap;
}

Sample Above(double x, double y, bool with_stars) {
  for (const Material ridge : {Material::kNearRidge, Material::kMidRidge, Material::kFarRidge}) {
    const double top = RidgeTop(ridge, x);
    if (y >= top) {
      // Brighter at the crest, and on the slopes that face the sun.
      const double depth = std::clamp((y - top) / std::max(4.0, kHorizon - top), 0.0, 1.0);
      const double slope = (RidgeTop(ridge, x + 6) - RidgeTop(ridge, x - 6)) / 12;
      const double facing = std::clamp((x < kSunX ? slope : -slope) * 0.8, -0.25, 0.25);
      return {ridge, std::clamp(0.75 - 0.7 * depth + facing, 0.0, 1.0)};
    }
  }
  const double dx = x - kSunX;
  const double dy = y - kSunY;
  if (dx * dx + dy * dy <= kSunRadius * kSunRadius && !InSunSlit(y)) {
    return {Material::kSun, std::clamp((y - (kSunY - kSunRadius)) / kSunShown, 0.0, 1.0)};
  }
  // A crescent moon high on the right.
  const double mx = x - 262;
  const double my = y - 30;
  const double cx = x - 267;
  const double cy = y - 26;
  if (mx * mx + my * my <= 100 && cx * cx + cy * cy > 81) {
    return {Material::kStar, std::clamp(0.75 + 0.025 * (my + mx), 0.5, 1.0)};
  }
  if (with_stars && y < 74) {
    const std::uint32_t key = static_cast<std::uint32_t>(static_cast<int>(y) * kWidth + static_cast<int>(x));
    const double chance = 0.03 * (1 - y / 74.0);
    if (HashUnit(key * 31u + 7u) < chance) return {Material::kStar, HashUnit(key * 17u + 3u)};
  }
  // The ramp spans the sky that shows above the ridges.
  return {Material::kSky, std::clamp(y / kSkyShown, 0.0, 1.0)};
}

Sample OnTheLake(double x, double y) {
  const double depth = (y - kHorizon) / (kHeight - kHorizon);
  // Ripples push the mirror image sideways, more the nearer the water.
  const double shift = (0.8 + 3.2 * depth) * std::sin(y * 1.3 + std::sin(x * 0.045) * 2.0);
  const Sample mirrored = Above(x + shift, 2 * kHorizon - y, false);
  // Light streaks on the water where a wave faces the sky.
  const double streak = RidgeNoise(x / (6 + 30 * depth) + y * 0.37, 9 + static_cast<std::uint32_t>(y));
  const double lift = streak > 0.62 ? 0.12 : 0.0;
  switch (mirrored.material) {
    case Material::kSun:
      return {Material::kWaterSun, std::clamp(mirrored.t * 0.8 + depth * 0.4 - lift, 0.0, 1.0)};
    case Material::kFarRidge:
      return {Material::kWaterRidge, std::clamp(0.65 + 0.35 * mirrored.t + lift, 0.0, 1.0)};
    case Material::kMidRidge:
      return {Material::kWaterRidge, std::clamp(0.3 + 0.35 * mirrored.t + lift, 0.0, 1.0)};
    case Material::kNearRidge:
      return {Material::kWaterRidge, std::clamp(0.3 * mirrored.t + lift, 0.0, 1.0)};
    default: {
      // The sun's glitter path runs down the middle of the lake.
      const double path = std::abs(x - kSunX) / (kSunRadius * (0.5 + 0.9 * depth));
      if (path < 1 && streak > 0.5 - 0.2 * (1 - path)) {
        return {Material::kWaterSun, std::clamp(0.45 + 0.5 * path + 0.3 * depth, 0.0, 1.0)};
      }
      // The lake mirrors only the lower sky; its ramp spans that.
      return {Material::kWaterSky, std::clamp((mirrored.t - 0.3) / 0.7 + lift, 0.0, 1.0)};
    }
  }
}

// The boat, its fisher and rod, the reeds and two birds, in silhouette.
bool InShadow(double x, double y, double* t) {
  *t = 0.15;
  // Hull: a shallow trapezoid, its gunwale catching the sunset.
  if (y >= 150 && y <= 156) {
    const double inset = (y - 150) * 1.4;
    if (x >= 96 + inset && x <= 138 - inset) {
      *t = y < 151 ? 0.85 : 0.35 - (y - 151) * 0.05;
      return true;
    }
  }
  // The fisher, seated, and the hat.
  if (x >= 116 && x <= 119 && y >= 140 && y < 150) return true;
  if ((x - 117.5) * (x - 117.5) + (y - 137.5) * (y - 137.5) <= 4.5) return true;
  if (x >= 114 && x <= 121 && y >= 135 && y < 136) return true;
  // The rod, a straight line out over the water.
  const double rod_t = (x - 119) / (156 - 119);
  if (rod_t >= 0 && rod_t <= 1 && std::abs(y - (142 - rod_t * 24)) < 0.6) return true;
  // The line from its tip, bowed a little by the breeze, lit by the sunset
  // so it shows against the dark water. A band 1.2 wide round its centre
  // takes at least one pixel of every row, whatever the centre's fraction.
  if (y >= 118 && y <= 153) {
    const double down = (y - 118) / (153 - 118);
    if (std::abs(x - (156 + 3 * down * down)) < 0.6) {
      *t = 0.75;
      return true;
    }
  }
  // Reeds along both lower corners.
  for (int blade = 0; blade < 34; ++blade) {
    const bool left = blade % 2 == 0;
    const double root = left ? 2 + HashUnit(blade * 13u) * 44 : 274 + HashUnit(blade * 13u) * 44;
    const double height = 18 + HashUnit(blade * 29u + 5u) * 30;
    const double lean = (HashUnit(blade * 41u + 1u) - 0.5) * 10;
    const double top = kHeight - height;
    if (y >= top) {
      const double up = (kHeight - y) / height;
      if (std::abs(x - (root + lean * up * up)) < 0.55 + 0.6 * (1 - up)) {
        *t = 0.1 + 0.55 * up;  // the tips catch the last light
        return true;
      }
    }
  }
  // Two birds heading home.
  for (const auto& [bx, by, span] : {std::array<double, 3>{58, 42, 5}, std::array<double, 3>{71, 49, 4}}) {
    const double dx = std::abs(x - bx);
    if (dx <= span && std::abs(y - (by - dx * 0.55 + (dx > span * 0.6 ? dx - span * 0.6 : 0))) < 0.55) {
      *t = 0.3;
      return true;
    }
  }
  return false;
}

// The float where the fishing line meets the water: a red dot, painted in
// the sun's deepest red so it shows on the glitter and on the dark water.
bool OnTheFloat(double x, double y) { return (x - 159) * (x - 159) + (y - 153) * (y - 153) <= 1.8; }

// Ordered dithering between neighbouring entries keeps the gradients smooth.
constexpr std::array<std::array<int, 4>, 4> kBayer = {{{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};

std::uint8_t EntryOf(Material material, double t, int x, int y) {
  const Ramp& ramp = RampOf(material);
  const double threshold = (kBayer[static_cast<std::size_t>(y & 3)][static_cast<std::size_t>(x & 3)] + 0.5) / 16.0;
  const int step = std::clamp(static_cast<int>(t * (ramp.count - 1) + threshold), 0, ramp.count - 1);
  return static_cast<std::uint8_t>(ramp.base + step);
}

}  // namespace

platform::IndexedPicture RenderScene() {
  platform::IndexedPicture picture;
  picture.width = kWidth;
  picture.height = kHeight;
  picture.palette.assign(pc::kPcTextColors.begin(), pc::kPcTextColors.end());
  for (const Ramp& ramp : Ramps()) {
    for (int i = 0; i < ramp.count; ++i) {
      picture.palette.push_back(PackColour(ColourAt(ramp, static_cast<double>(i) / (ramp.count - 1))));
    }
  }
  picture.indices.reserve(static_cast<std::size_t>(kWidth * kHeight));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double px = x + 0.5;
      const double py = y + 0.5;
      double shadow_t = 0;
      Sample sample;
      if (OnTheFloat(px, py)) {
        sample = {Material::kSun, 1.0};
      } else if (InShadow(px, py, &shadow_t)) {
        sample = {Material::kShadow, shadow_t};
      } else if (y < kHorizon) {
        sample = Above(px, py, true);
      } else {
        sample = OnTheLake(px, py);
      }
      picture.indices.push_back(EntryOf(sample.material, sample.t, x, y));
    }
  }
  return picture;
}

}  // namespace tools
