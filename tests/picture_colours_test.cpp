// Fitting a maker's picture to a form's colours: the median cut palette,
// the mapping with and without dithering, and what the builder keeps,
// reduces and says for pictures of few colours, 256 of their own, and a
// true-colour photo.
#include "tools/picture_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "pc/colours.h"
#include "tests/made_pictures.h"
#include "tools/colour_quantiser.h"
#include "tools/picture_builder.h"

namespace {

// Stands for an adapter that shows each colour exactly, so the palette can be checked without
// rounding to a device's levels.
std::uint32_t AsItIs(std::uint32_t colour) { return colour; }

// Pixels run row by row from the top left. Their number must be width * height, which is not
// checked here.
pc::PixelFrame Frame(int width, int height, std::vector<std::uint32_t> pixels) {
  pc::PixelFrame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels = std::move(pixels);
  return frame;
}

// Shift 16 is red, 8 green, 0 blue. The result is signed so that differences can go below zero and
// cancel.
int Component(std::uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

// The mean of |shown - wanted| over every component of 4x4 blocks, as an
// eye a little way off sees them: dithering trades each pixel's error for
// a block that is right on average.
double MeanError(const pc::PixelFrame& wanted, const platform::IndexedPicture& shown) {
  constexpr int kBlock = 4;
  double sum = 0;
  int blocks = 0;
  // Only whole blocks count, so up to three columns and rows at the right and bottom edges are
  // left out. The picture must hold at least one block, or the division at the end is by zero.
  for (int top = 0; top + kBlock <= wanted.height; top += kBlock) {
    for (int left = 0; left + kBlock <= wanted.width; left += kBlock, ++blocks) {
      for (const int shift : {16, 8, 0}) {
        // The differences are added with their signs, and only the block's total is made positive.
        // Grey 80h shown as eight black and eight white pixels gives 8 * 128 - 8 * 127 = 8, an
        // error of 0.5; all white would give 127.
        int difference = 0;
        for (int y = top; y < top + kBlock; ++y) {
          for (int x = left; x < left + kBlock; ++x) {
            const auto i = static_cast<std::size_t>(y * wanted.width + x);
            difference += Component(wanted.pixels[i], shift) - Component(shown.palette[shown.indices[i]], shift);
          }
        }
        sum += std::abs(difference) / double{kBlock * kBlock};
      }
    }
  }
  return sum / (3.0 * blocks);
}

TEST(MedianCutPalette, TakesFewColoursAsTheyAreAndSplitsManyWhereThePixelsAre) {
  const std::vector<std::uint32_t> three = {0x102030, 0x102030, 0xFF0000, 0x00FF00, 0x102030};
  // Sixteen entries are allowed but only three colours occur. Sorting keeps the check free of the
  // order in which the entries come out.
  std::vector<std::uint32_t> palette = tools::MedianCutPalette(three, 16, AsItIs);
  std::sort(palette.begin(), palette.end());
  EXPECT_EQ(palette, (std::vector<std::uint32_t>{0x00FF00, 0x102030, 0xFF0000})) << "three colours stay three";

  // Two tight clusters of dark reds and light blues, ten times as many
  // blues: two entries, one in each, at its pixels' mean.
  std::vector<std::uint32_t> clusters;
  // The reds run from 40h to 49h and the blue component from F0h to F9h. Both means end in a half,
  // 44.8h and F4.8h, and are rounded up to 45h and F5h.
  for (std::uint32_t i = 0; i < 10; ++i) clusters.push_back(0x400000 + (i << 16));
  for (std::uint32_t i = 0; i < 100; ++i) clusters.push_back(0x8080F0 + i % 10);
  palette = tools::MedianCutPalette(clusters, 2, AsItIs);
  std::sort(palette.begin(), palette.end());
  EXPECT_EQ(palette, (std::vector<std::uint32_t>{0x450000, 0x8080F5})) << std::hex << palette[0] << " " << palette[1];

  // Entries as the adapter shows them, none twice, the same in any order.
  const pc::PixelFrame photo = made_pictures::Photo(160, 100);
  // Leaves the levels 00h, 40h, 80h and C0h, 64 colours in all. Different groups of pixels can
  // round to the same one, so fewer than 64 entries may come back, and a repeat would waste one.
  auto two_bits = [](std::uint32_t c) { return c & 0xC0C0C0; };
  const auto coarse = tools::MedianCutPalette(photo.pixels, 64, two_bits);
  EXPECT_LE(coarse.size(), 64u);
  EXPECT_EQ(std::set<std::uint32_t>(coarse.begin(), coarse.end()).size(), coarse.size()) << "an entry repeated";
  for (const std::uint32_t entry : coarse) EXPECT_EQ(entry, two_bits(entry)) << std::hex << entry;
  std::vector<std::uint32_t> reversed(photo.pixels.rbegin(), photo.pixels.rend());
  // Compared without sorting, so the order of the entries has to match as well.
  EXPECT_EQ(tools::MedianCutPalette(reversed, 64, two_bits), coarse) << "the pixels' order reached the palette";
}

TEST(MapToPalette, NearestEntriesOrAnErrorSpreadThatKeepsTheMean) {
  const std::vector<std::uint32_t> black_white = {0x000000, 0xFFFFFF};
  struct Case {
    const char* what;
    std::uint32_t grey;
    bool dither;
    double white_share;  // of the pixels
  };
  // 80h is 128 from black and 127 from white, 7Fh the other way round. Dithered, the white share
  // follows the level: 128 / 255 is about 0.50 and 64 / 255 about 0.25. The tolerance of 0.02 is
  // some 80 of the 4096 pixels.
  const Case cases[] = {
      {"grey 80h undithered is nearer white", 0x808080, false, 1.0},
      {"grey 7Fh undithered is nearer black", 0x7F7F7F, false, 0.0},
      {"grey 80h dithered is half white", 0x808080, true, 0.5},
      {"grey 40h dithered is a quarter white", 0x404040, true, 0.25},
      {"white dithered stays white", 0xFFFFFF, true, 1.0},
  };
  for (const Case& c : cases) {
    const pc::PixelFrame flat = Frame(64, 64, std::vector<std::uint32_t>(64 * 64, c.grey));
    const platform::IndexedPicture mapped = tools::MapToPalette(flat, black_white, c.dither);
    // Counts index 1, which is white by its place in black_white.
    const double white = static_cast<double>(std::count(mapped.indices.begin(), mapped.indices.end(), 1)) /
                         static_cast<double>(mapped.indices.size());
    EXPECT_NEAR(white, c.white_share, 0.02) << c.what;
  }
  // Dithering is on, but an exact match leaves no error to spread, so the neighbours keep their
  // own entries too.
  const std::vector<std::uint32_t> exact = {0x123456, 0xFEDCBA, 0x00FF00};
  const platform::IndexedPicture mapped = tools::MapToPalette(Frame(3, 1, {0x00FF00, 0x123456, 0xFEDCBA}), exact, true);
  EXPECT_EQ(mapped.indices, (std::vector<std::uint8_t>{2, 0, 1})) << "a colour of the palette is its own entry";
}

// The EGA has two bits a component, which gives four levels 55h apart.
bool OnEgaLevels(std::uint32_t colour) {
  for (const int shift : {16, 8, 0}) {
    const int level = Component(colour, shift);
    if (level != 0x00 && level != 0x55 && level != 0xAA && level != 0xFF) return false;
  }
  return true;
}

// The top six bits with the top two repeated below them: 82h passes, while 81h would have to be
// 82h and fails.
bool OnDacGrid(std::uint32_t colour) {
  for (const int shift : {16, 8, 0}) {
    const int level = Component(colour, shift);
    if (level != (((level >> 2) << 2) | (level >> 6))) return false;
  }
  return true;
}

// Takes each source the whole way: fit the colours, check the report's wording, the levels and the
// error, then build a program and extract the picture again. The last step shows that a fitted
// picture is one the builder accepts for that form.
TEST(FitColours, KeepsWhatFitsReducesWhatDoesNotAndSaysSo) {
  const platform::IndexedPicture own = made_pictures::OwnColours(320, 200);
  const pc::PixelFrame photo = made_pictures::Photo(320, 200);
  struct Case {
    const char* what;
    tools::SourcePicture picture;
    int planes;
    bool dither;
    // Only a part of the report; the photo's own count of colours is left out of the text looked
    // for.
    const char* says;
    bool (*shown)(std::uint32_t);  // every entry used is one the adapter shows
    double most_error;             // mean per component of a 4x4 block, of 255
  };
  // A bound of 0 demands the source's colours exactly. The undithered photo is allowed twice the
  // error of the dithered one, since its pixels' errors do not even out within a block.
  const Case cases[] = {
      {"256 colours of its own", tools::FromIndexed(own), 8, false,
       "256 colours in, 256 out; all 256 entries the picture's own", OnDacGrid, 0},
      {"a photo in 256 colours",
       {photo, std::nullopt},
       8,
       true,
       "colours in, 256 out (reduced by median cut, dithered); all 256 entries the picture's own",
       OnDacGrid,
       1},
      {"a photo in 256 colours undithered",
       {photo, std::nullopt},
       8,
       false,
       "256 out (reduced by median cut);",
       OnDacGrid,
       2},
      {"a photo in 16", {photo, std::nullopt}, 4, true, "16 out (reduced by median cut, dithered)", OnEgaLevels, 5},
      {"256 colours in 8", tools::FromIndexed(own), 3, false, "256 colours in, 8 out (reduced by median cut)",
       OnEgaLevels, 40},
      {"a photo in black and white",
       {photo, std::nullopt},
       1,
       true,
       "2 out (reduced to black and white, dithered)",
       [](std::uint32_t c) { return c == 0 || c == 0xFFFFFF; },
       45},
  };
  for (const Case& c : cases) {
    tools::ColourReport report;
    const platform::IndexedPicture fitted = tools::FitColours(c.picture, c.planes, c.dither, &report);
    const std::string said = tools::DescribeColours(report);
    EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": said \"" << said << "\"";
    EXPECT_LE(fitted.palette.size(), tools::FormColours(c.planes)) << c.what;
    std::set<std::uint8_t> used(fitted.indices.begin(), fitted.indices.end());
    // Only entries that pixels use are held to the adapter's levels. The plus sign turns the byte
    // into an int, so a failure prints a number and not a character.
    for (const std::uint8_t index : used)
      EXPECT_TRUE(c.shown(fitted.palette.at(index))) << c.what << ": entry " << +index;
    EXPECT_LE(MeanError(c.picture.colours, fitted), c.most_error) << c.what;

    std::string error;
    const auto exe = tools::BuildPictureProgram(fitted, {c.planes, false}, &error);
    ASSERT_TRUE(exe) << c.what << ": " << error;
    const auto back = tools::ExtractPicture(*exe, &error);
    ASSERT_TRUE(back) << c.what << ": " << error;
    // Compared through both palettes, since the built file may number its entries differently from
    // the fitted picture.
    for (std::size_t i = 0; i < fitted.indices.size(); ++i) {
      ASSERT_EQ(back->palette[back->indices[i]], fitted.palette[fitted.indices[i]]) << c.what << ", pixel " << i;
    }
    // The pixel check would also pass if the entries had been moved. This one requires the first
    // 16 to stay where the fitting put them, with no text colours written over them.
    if (c.planes == 8 && !report.text_colours_kept) {
      EXPECT_EQ(std::vector<std::uint32_t>(back->palette.begin(), back->palette.begin() + 16),
                std::vector<std::uint32_t>(fitted.palette.begin(), fitted.palette.begin() + 16))
          << c.what << ": entries 0-15 are the picture's";
    }
  }
}

// 240 colours are just as many as fit behind the 16 text colours. Indices of 240 and up are folded
// back into the shortened palette, 250 to 10. Dithering is asked for, yet nothing is reduced, so
// the report must not mention it.
TEST(FitColours, APictureBesideTheTextColoursKeepsThem) {
  platform::IndexedPicture few = made_pictures::OwnColours(320, 200);
  few.palette.resize(240);
  for (std::uint8_t& index : few.indices) index = static_cast<std::uint8_t>(index % 240);
  tools::ColourReport report;
  const platform::IndexedPicture fitted = tools::FitColours(tools::FromIndexed(few), 8, true, &report);
  EXPECT_FALSE(report.reduced);
  EXPECT_TRUE(report.text_colours_kept);
  EXPECT_EQ(tools::DescribeColours(report), "240 colours in, 240 out; entries 0-15 the text colours");
  // The fitted picture need not hold the text colours itself: FitTextColours, run here on its
  // result, is what must put them in entries 0 to 15.
  const auto built = tools::FitTextColours(fitted, nullptr);
  ASSERT_TRUE(built);
  EXPECT_TRUE(std::equal(pc::kPcTextColors.begin(), pc::kPcTextColors.end(), built->palette.begin()));
}

}  // namespace
