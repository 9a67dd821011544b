#include "tools/colour_quantiser.h"

#include <algorithm>
#include <array>
#include <limits>
#include <set>

namespace tools {
namespace {

using Rgb = std::array<int, 3>;

// Boxes enough for 256 colours on the coarsest adapter there is.
constexpr std::size_t kMostBoxes = 4096;

// The eye tells greens apart best and blues worst.
constexpr Rgb kWeights = {3, 4, 2};

Rgb Components(std::uint32_t colour) {
  return {static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
          static_cast<int>(colour & 0xFF)};
}

std::uint32_t Pack(const Rgb& c) {
  return (static_cast<std::uint32_t>(c[0]) << 16) | (static_cast<std::uint32_t>(c[1]) << 8) |
         static_cast<std::uint32_t>(c[2]);
}

// Colours are told apart to 6 bits a gun, as finely as any adapter here
// shows them (a VGA's DAC).
constexpr std::size_t kCells = std::size_t{1} << 18;

std::size_t CellOf(const Rgb& c) {
  return static_cast<std::size_t>(((c[0] >> 2) << 12) | ((c[1] >> 2) << 6) | (c[2] >> 2));
}

// The pixels of one cell: their mean colour, their count and their sums,
// so that a box's mean is that of its pixels.
struct Weighted {
  std::uint32_t colour;
  std::uint64_t pixels;
  std::array<std::uint64_t, 3> sum;
};

// A box of the colour space: colours [begin, end) of the list.
struct Box {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::uint64_t pixels = 0;
  int axis = 0;       // the side along which its colours spread most
  double spread = 0;  // their squared error about the mean, weighted
};

int Level(std::uint32_t colour, int axis) { return static_cast<int>((colour >> (16 - 8 * axis)) & 0xFF); }

// The squared error about the mean of n pixels with these sums.
double SquaredError(double n, double sum, double squares) { return n > 0 ? squares - sum * sum / n : 0; }

Box Measure(const std::vector<Weighted>& colours, std::size_t begin, std::size_t end) {
  Box box{begin, end};
  std::array<double, 3> sum{}, squares{};
  for (std::size_t i = begin; i < end; ++i) {
    const auto n = static_cast<double>(colours[i].pixels);
    for (int k = 0; k < 3; ++k) {
      const double level = Level(colours[i].colour, k);
      sum[k] += n * level;
      squares[k] += n * level * level;
    }
    box.pixels += colours[i].pixels;
  }
  if (end - begin < 2) return box;  // one colour: nothing to split
  std::array<double, 3> spread{};
  for (int k = 0; k < 3; ++k) {
    spread[k] = kWeights[k] * SquaredError(static_cast<double>(box.pixels), sum[k], squares[k]);
    box.spread += spread[k];
    if (spread[k] > spread[box.axis]) box.axis = k;
  }
  return box;
}

// Where to halve a box sorted along its axis: the first colour of the
// second half, at the cut that leaves the least error along that side.
std::size_t BestCut(const std::vector<Weighted>& colours, const Box& box) {
  double n = 0, sum = 0, squares = 0;
  for (std::size_t i = box.begin; i < box.end; ++i) {
    const double level = Level(colours[i].colour, box.axis);
    n += static_cast<double>(colours[i].pixels);
    sum += static_cast<double>(colours[i].pixels) * level;
    squares += static_cast<double>(colours[i].pixels) * level * level;
  }
  double below_n = 0, below_sum = 0, below_squares = 0;
  double least = -1;
  std::size_t cut = box.begin + 1;
  for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
    const double level = Level(colours[i].colour, box.axis);
    below_n += static_cast<double>(colours[i].pixels);
    below_sum += static_cast<double>(colours[i].pixels) * level;
    below_squares += static_cast<double>(colours[i].pixels) * level * level;
    const double error = SquaredError(below_n, below_sum, below_squares) +
                         SquaredError(n - below_n, sum - below_sum, squares - below_squares);
    if (least < 0 || error < least) {
      least = error;
      cut = i + 1;
    }
  }
  return cut;
}

std::uint32_t Mean(const std::vector<Weighted>& colours, const Box& box) {
  std::array<std::uint64_t, 3> sum{};
  for (std::size_t i = box.begin; i < box.end; ++i) {
    for (int k = 0; k < 3; ++k) sum[k] += colours[i].sum[k];
  }
  Rgb mean{};
  for (int k = 0; k < 3; ++k) mean[k] = static_cast<int>((sum[k] + box.pixels / 2) / box.pixels);
  return Pack(mean);
}

std::uint64_t Distance(const Rgb& a, const Rgb& b) {
  std::uint64_t d = 0;
  for (int k = 0; k < 3; ++k) d += static_cast<std::uint64_t>(kWeights[k] * (a[k] - b[k]) * (a[k] - b[k]));
  return d;
}

// Nearest entries, looked up once for each cell (at the cell's own
// colour, the 6 bits widened as a DAC widens them).
constexpr std::uint16_t kUnknown = 0xFFFF;

struct NearestCache {
  std::vector<Rgb> entries;
  std::vector<std::uint16_t> cells = std::vector<std::uint16_t>(kCells, kUnknown);
};

std::uint8_t Nearest(NearestCache& cache, const Rgb& c) {
  const std::size_t cell = CellOf(c);
  if (cache.cells[cell] == kUnknown) {
    Rgb at{};
    for (int k = 0; k < 3; ++k) at[k] = ((c[k] >> 2) << 2) | (c[k] >> 6);
    std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t i = 0; i < cache.entries.size(); ++i) {
      if (const std::uint64_t d = Distance(at, cache.entries[i]); d < best) {
        best = d;
        cache.cells[cell] = static_cast<std::uint16_t>(i);
      }
    }
  }
  return static_cast<std::uint8_t>(cache.cells[cell]);
}

}  // namespace

std::vector<std::uint32_t> MedianCutPalette(std::span<const std::uint32_t> pixels, int colours, ShownColour shown) {
  // A fixed table of the cells: its size bounds the work whatever the
  // picture, and its order is the same every run.
  std::vector<Weighted> cells(kCells, Weighted{0, 0, {}});
  for (const std::uint32_t pixel : pixels) {
    const Rgb c = Components(pixel);
    Weighted& cell = cells[CellOf(c)];
    ++cell.pixels;
    for (int k = 0; k < 3; ++k) cell.sum[k] += static_cast<std::uint64_t>(c[k]);
  }
  std::vector<Weighted> list;
  for (Weighted& cell : cells) {
    if (cell.pixels == 0) continue;
    Rgb mean{};
    for (int k = 0; k < 3; ++k) mean[k] = static_cast<int>((cell.sum[k] + cell.pixels / 2) / cell.pixels);
    cell.colour = Pack(mean);
    list.push_back(cell);
  }
  if (list.empty() || colours < 1) return {};

  // Splitting goes on until the boxes show as `colours` different
  // colours: on a coarse adapter several boxes come out the same.
  std::vector<Box> boxes = {Measure(list, 0, list.size())};
  std::vector<std::uint32_t> box_colours = {shown(Mean(list, boxes[0]))};
  auto distinct = [&box_colours] { return std::set<std::uint32_t>(box_colours.begin(), box_colours.end()).size(); };
  while (distinct() < static_cast<std::size_t>(colours) && boxes.size() < kMostBoxes) {
    const auto widest =
        std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.spread < b.spread; });
    if (widest->spread <= 0) break;
    const Box box = *widest;
    std::sort(list.begin() + static_cast<std::ptrdiff_t>(box.begin),
              list.begin() + static_cast<std::ptrdiff_t>(box.end),
              [axis = box.axis](const Weighted& a, const Weighted& b) {
                const int la = Level(a.colour, axis);
                const int lb = Level(b.colour, axis);
                return la != lb ? la < lb : a.colour < b.colour;
              });
    const std::size_t cut = BestCut(list, box);
    const auto at = static_cast<std::size_t>(widest - boxes.begin());
    boxes[at] = Measure(list, box.begin, cut);
    box_colours[at] = shown(Mean(list, boxes[at]));
    boxes.push_back(Measure(list, cut, box.end));
    box_colours.push_back(shown(Mean(list, boxes.back())));
  }
  std::vector<std::uint32_t> palette;
  for (const std::uint32_t colour : box_colours) {
    if (std::find(palette.begin(), palette.end(), colour) == palette.end()) palette.push_back(colour);
  }
  return palette;
}

platform::IndexedPicture MapToPalette(const pc::PixelFrame& frame, std::span<const std::uint32_t> palette,
                                      bool dither) {
  platform::IndexedPicture picture;
  picture.width = frame.width;
  picture.height = frame.height;
  picture.palette.assign(palette.begin(), palette.end());
  picture.indices.assign(frame.pixels.size(), 0);
  NearestCache nearest;
  for (const std::uint32_t entry : palette) nearest.entries.push_back(Components(entry));
  const auto width = static_cast<std::size_t>(frame.width);
  // Sixteenths of the error still owed to this row and the next, with a
  // cell of margin at either end.
  std::vector<Rgb> owed(width + 2, Rgb{}), next(width + 2, Rgb{});
  for (std::size_t y = 0; y < static_cast<std::size_t>(frame.height); ++y) {
    const bool leftwards = dither && y % 2 == 1;
    for (std::size_t n = 0; n < width; ++n) {
      const std::size_t x = leftwards ? width - 1 - n : n;
      Rgb wanted = Components(frame.pixels[y * width + x]);
      if (dither) {
        for (int k = 0; k < 3; ++k) wanted[k] = std::clamp(wanted[k] + owed[x + 1][k] / 16, 0, 255);
      }
      const std::uint8_t index = Nearest(nearest, wanted);
      picture.indices[y * width + x] = index;
      if (!dither) continue;
      const Rgb& got = nearest.entries[index];
      const std::size_t ahead = leftwards ? x : x + 2;
      const std::size_t behind = leftwards ? x + 2 : x;
      for (int k = 0; k < 3; ++k) {
        const int error = wanted[k] - got[k];
        owed[ahead][k] += error * 7;
        next[behind][k] += error * 3;
        next[x + 1][k] += error * 5;
        next[ahead][k] += error;
      }
    }
    std::swap(owed, next);
    std::fill(next.begin(), next.end(), Rgb{});
  }
  return picture;
}

}  // namespace tools
