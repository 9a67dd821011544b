/*
 * Turns the adapter's memory and registers into what the monitor shows, without changing them.
 * PictureOfVideo picks a decoder, first by the Hercules card's own registers and then by
 * bios_mode, and each decoder fills a frame that starts out black. TextOfVideo is its counterpart
 * for text and hands out a view of the memory, not a picture. Both ask HerculesShowsGraphics, so a
 * card in graphics gives a picture and no text.
 */
#include "pc/machine/video_picture.h"

#include "pc/video_modes.h"

namespace pc {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// The Hercules card drives only the monitor's video line in graphics, not
// its intensity line: a lit dot is as bright as normal text (attribute
// 07h), not as intense text.
constexpr std::uint32_t kHerculesDot = 0xAAAAAA;
constexpr std::uint32_t kBankBytes = 0x2000;
constexpr std::uint32_t kHerculesPageBytes = 0x8000;

PixelFrame BlankFrame(int width, int height) {
  PixelFrame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kBlack);
  return frame;
}

bool BitAt(const std::vector<std::uint8_t>& memory, std::uint32_t offset, int x) {
  // Bit 7 is the leftmost pixel: x = 10 tests bit 5. An offset past the end reads as a dark pixel,
  // so a missing or short memory gives black, not a bad read.
  return offset < memory.size() && ((memory[offset] >> (7 - x % 8)) & 1);
}

// One bit a pixel, line y in bank y mod banks, each bank kBankBytes apart.
PixelFrame BitPlanePicture(const std::vector<std::uint8_t>& memory, std::uint32_t base, int width, int height,
                           int banks, std::uint32_t set_colour) {
  PixelFrame frame = BlankFrame(width, height);
  const auto bytes_per_line = static_cast<std::uint32_t>(width / 8);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t line = base + kBankBytes * static_cast<std::uint32_t>(y % banks) +
                               bytes_per_line * static_cast<std::uint32_t>(y / banks);
    for (int x = 0; x < width; ++x) {
      if (BitAt(memory, line + static_cast<std::uint32_t>(x / 8), x)) {
        frame.pixels[static_cast<std::size_t>(y * width + x)] = set_colour;
      }
    }
  }
  return frame;
}

PixelFrame PlanarPicture(const PcVideo& video, int height) {
  constexpr int kWidth = 640;
  PixelFrame frame = BlankFrame(kWidth, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto offset = static_cast<std::uint32_t>(y * (kWidth / 8) + x / 8);
      int index = 0;
      for (int plane = 0; plane < kPlaneCount; ++plane) {
        // Plane n supplies bit n of the index: a pixel set in planes 0 and 2 gives 5.
        if (BitAt(video.planes.planes[static_cast<std::size_t>(plane)], offset, x)) index |= 1 << plane;
      }
      const std::uint8_t colour = video.palette.registers[static_cast<std::size_t>(index)];
      // With a DAC the palette register's value is only an index into it; without one, the value
      // is itself the colour.
      frame.pixels[static_cast<std::size_t>(y * kWidth + x)] =
          video.profile.dac ? DacColour(video.dac, colour) : RgbRgbColour(colour);
    }
  }
  return frame;
}

PixelFrame ChainedPicture(const PcVideo& video) {
  constexpr int kWidth = 320;
  constexpr int kHeight = 200;
  PixelFrame frame = BlankFrame(kWidth, kHeight);
  // Pixels lie in one run with no banks, and the last, 63999, still fits the 16-bit offset.
  for (int at = 0; at < kWidth * kHeight; ++at) {
    frame.pixels[static_cast<std::size_t>(at)] =
        DacColour(video.dac, ChainedByte(video.planes, static_cast<std::uint16_t>(at)));
  }
  return frame;
}

}  // namespace

std::optional<PixelFrame> PictureOfVideo(const PcVideo& video) {
  // This comes before bios_mode because a program enters Hercules graphics through the ports,
  // without a BIOS call, so bios_mode may still name a text mode.
  if (video.profile.hercules && HerculesShowsGraphics(video.hercules)) {
    constexpr int kWidth = 720;
    constexpr int kHeight = 348;
    // With video off the screen is black but keeps its size; returning nothing would mean there is
    // no graphics picture.
    if (!(video.hercules.mode_control & kVideoEnable)) return BlankFrame(kWidth, kHeight);
    const std::uint32_t page = (video.hercules.mode_control & kHerculesPage1) ? kHerculesPageBytes : 0;
    return BitPlanePicture(video.mono_memory, page, kWidth, kHeight, 4, kHerculesDot);
  }
  switch (video.bios_mode) {
    case kCgaGraphicsMode:
      return BitPlanePicture(video.colour_memory, 0, 640, 200, 2, kWhite);
    case kEgaGraphicsMode:
      return PlanarPicture(video, 350);
    case kVgaPlanarMode:
      return PlanarPicture(video, 480);
    case kVgaByteMode:
      return ChainedPicture(video);
    default:
      return std::nullopt;
  }
}

std::optional<TextMemory> TextOfVideo(const PcVideo& video) {
  const std::vector<std::uint8_t>* memory = nullptr;
  if (video.bios_mode == kColourTextMode) memory = &video.colour_memory;
  if (video.bios_mode == kMonoTextMode) memory = &video.mono_memory;
  // The span has a fixed length of 4000 bytes, so a shorter memory must be refused before it is
  // built.
  if (!memory || memory->size() < static_cast<std::size_t>(kTextBytes)) return std::nullopt;
  if (video.profile.hercules && HerculesShowsGraphics(video.hercules)) return std::nullopt;
  // The result points into the video record's own memory: later writes show through it, and it
  // must not outlive that memory.
  return TextMemory(memory->data(), kTextBytes);
}

}  // namespace pc
