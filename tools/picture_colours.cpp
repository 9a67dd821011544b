/*
 * Brings a picture down to the colours a plane form can hold, and reports what was done.
 * FitColours keeps the picture's own palette and indices when its distinct colours fit; otherwise
 * it makes a palette, by median cut on the colours as the adapter shows them or from two fixed
 * text colours for one plane, and maps the pixels to it. The report it fills is what
 * DescribeColours turns into a sentence, and its note on text colours comes from a trial run of
 * the builder's own fitting.
 */
#include "tools/picture_colours.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pc/colours.h"
#include "pc/machine/ega_palette.h"
#include "picshow/display_modes.h"
#include "tools/colour_quantiser.h"
#include "tools/picture_builder.h"

namespace tools {
namespace {

constexpr int kBytePerPixelPlanes = 8;

// The DAC takes the top 6 bits of each component; shown, they widen back
// to 8 bits as the DAC's 6-bit levels do.
std::uint32_t ShownByDac(std::uint32_t colour) {
  std::uint32_t shown = 0;
  for (const int shift : {16, 8, 0}) {
    // Six bits widen by repeating their top two at the bottom: 80h is cut to 20h and shown as 82h,
    // while FFh is cut to 3Fh and comes back as FFh.
    const std::uint32_t six = ((colour >> shift) & 0xFF) >> 2;
    shown |= ((six << 2) | (six >> 4)) << shift;
  }
  return shown;
}

// The EGA palette registers take 2 bits a gun, as the display program
// sets them.
std::uint32_t ShownByEga(std::uint32_t colour) {
  return pc::RgbRgbColour(picshow::EgaColourOf(static_cast<std::uint8_t>(colour >> 16),
                                               static_cast<std::uint8_t>(colour >> 8),
                                               static_cast<std::uint8_t>(colour)));
}

// Counts the colours that pixels use, not palette entries: unused entries and repeated colours add
// nothing, and a pixel outside the palette is skipped.
std::size_t DistinctColours(const platform::IndexedPicture& picture) {
  std::vector<std::uint32_t> shown;
  shown.reserve(picture.indices.size());
  for (const std::uint8_t index : picture.indices) {
    if (index < picture.palette.size()) shown.push_back(picture.palette[index]);
  }
  return CountColours(shown);
}

std::string WithCommas(std::size_t n) {
  std::string digits = std::to_string(n);
  // Works from the right, so an inserted comma never shifts the places still to come: 1234567
  // becomes 1234,567 and then 1,234,567. Three digits or fewer get none.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(digits.begin() + at, ',');
  return digits;
}

}  // namespace

std::size_t CountColours(std::span<const std::uint32_t> pixels) {
  // A bit for every 24-bit colour: 2 MB whatever the picture.
  std::vector<bool> seen(std::size_t{1} << 24, false);
  std::size_t count = 0;
  for (const std::uint32_t pixel : pixels) {
    if (!seen[pixel & 0xFFFFFF]) {
      seen[pixel & 0xFFFFFF] = true;
      ++count;
    }
  }
  return count;
}

std::size_t FormColours(int planes) { return planes == kBytePerPixelPlanes ? 256 : std::size_t{1} << planes; }

SourcePicture FromIndexed(const platform::IndexedPicture& picture) {
  SourcePicture source;
  source.colours.width = picture.width;
  source.colours.height = picture.height;
  // A pixel outside the palette is left for the builder to refuse.
  for (const std::uint8_t index : picture.indices) {
    source.colours.pixels.push_back(index < picture.palette.size() ? picture.palette[index] : 0);
  }
  source.indexed = picture;
  return source;
}

platform::IndexedPicture FitColours(const SourcePicture& picture, int planes, bool dither, ColourReport* report) {
  ColourReport told;
  told.planes = planes;
  told.colours_in = CountColours(picture.colours.pixels);
  platform::IndexedPicture fitted;
  // Distinct colours decide here, not the palette's length. A picture without an indexed form
  // takes the other branch however few colours it has.
  if (picture.indexed && told.colours_in <= FormColours(planes)) {
    fitted = *picture.indexed;
  } else {
    std::vector<std::uint32_t> palette;
    if (planes == 1) {
      // One plane shows its set pixels as colour 15 on black.
      palette = {pc::kPcTextColors[0], pc::kPcTextColors[15]};
    } else {
      palette = MedianCutPalette(picture.colours.pixels, static_cast<int>(FormColours(planes)),
                                 planes == kBytePerPixelPlanes ? ShownByDac : ShownByEga);
    }
    fitted = MapToPalette(picture.colours, palette, dither);
    told.reduced = true;
    told.dithered = dither;
  }
  told.colours_out = DistinctColours(fitted);
  if (planes == kBytePerPixelPlanes) {
    // Only the resulting palette is looked at; the picture returned is still the unfitted one,
    // which BuildPictureProgram fits again. A refusal gives no value, and the test of built then
    // leaves the flag false.
    const auto built = FitTextColours(fitted, nullptr);
    told.text_colours_kept =
        built && std::equal(pc::kPcTextColors.begin(), pc::kPcTextColors.end(), built->palette.begin());
  }
  if (report) *report = told;
  return fitted;
}

std::string DescribeColours(const ColourReport& report) {
  std::string text = WithCommas(report.colours_in) + " colours in, " + WithCommas(report.colours_out) + " out";
  if (report.reduced) {
    text += report.planes == 1 ? " (reduced to black and white" : " (reduced by median cut";
    text += report.dithered ? ", dithered)" : ")";
  }
  if (report.planes == kBytePerPixelPlanes) {
    text += report.text_colours_kept ? "; entries 0-15 the text colours" : "; all 256 entries the picture's own";
  }
  return text;
}

}  // namespace tools
