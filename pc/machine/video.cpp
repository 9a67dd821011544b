/*
 * Builds the adapter's memory for a profile and decodes linear CPU addresses into it. Reads and
 * writes try the planes at A0000h first and end with the monochrome and colour windows; reads also
 * look in the ROM between the two. Having no memory at an address is reported to the caller, not
 * replaced with a value, so the caller decides what an empty bus reads as.
 */
#include "pc/machine/video.h"

#include "pc/machine/video_bios.h"

namespace pc {
namespace {

constexpr std::uint32_t kPlanarStart = std::uint32_t{kPlanarSegment} << 4;
constexpr std::uint32_t kMonoStart = std::uint32_t{kMonoSegment} << 4;
constexpr std::uint32_t kColourStart = std::uint32_t{kColourSegment} << 4;
constexpr std::uint32_t kRomStart = std::uint32_t{kVideoRomSegment} << 4;
constexpr std::uint32_t kWindowBytes = 0x8000;

// The byte of the adapter's memory a CPU address names, if any. A Hercules
// card answers at B800h with its second page only when the configuration
// switch enables it; otherwise B800h belongs to a colour card, if one is there.
template <typename Video>
auto* MemoryCell(Video& video, std::uint32_t linear) {
  using Cell = decltype(&video.mono_memory[0]);
  // Covers both 32 KB halves, since a Hercules card's 64 KB run on into the colour window. With
  // the second page enabled, B8010h is mono_memory[8010h]; otherwise the address falls through to
  // the colour test.
  if (linear >= kMonoStart && linear < kMonoStart + 2 * kWindowBytes) {
    const std::uint32_t mono_at = linear - kMonoStart;
    const bool second_page = mono_at >= kWindowBytes;
    const bool mono_answers = !second_page || (video.profile.hercules && (video.hercules.config & kEnablePage1));
    // The size check leaves the rest of the window empty: with 4 KB fitted, B0FFFh answers and
    // B1000h does not.
    if (mono_answers && mono_at < video.mono_memory.size()) return Cell{&video.mono_memory[mono_at]};
  }
  if (linear >= kColourStart && linear < kColourStart + kWindowBytes) {
    const std::uint32_t colour_at = linear - kColourStart;
    if (colour_at < video.colour_memory.size()) return Cell{&video.colour_memory[colour_at]};
  }
  return Cell{nullptr};
}

}  // namespace

PcVideo MakePcVideo(const MachineProfile& profile) {
  PcVideo video;
  video.profile = profile;
  video.mono_memory.assign(profile.mono_memory_bytes, 0);
  video.colour_memory.assign(profile.colour_memory_bytes, 0);
  if (!profile.planar_memory) {
    // Planes are allocated by default, so adapters without them empty the vectors. The
    // planar_memory tests in ReadVideoByte and WriteVideoByte then keep CPU accesses away from
    // them.
    for (auto& plane : video.planes.planes) plane.clear();
  }
  if (profile.video_rom) {
    video.rom.assign(kVideoRomBytes, 0);
    // The signature is stored low byte first, giving 55h, AAh; the third byte is the ROM's length
    // in 512-byte blocks.
    video.rom[0] = LowByte(kOptionRomSignature);
    video.rom[1] = HighByte(kOptionRomSignature);
    video.rom[2] = kVideoRomBytes / 512;
    for (std::size_t i = 0; i < profile.mode_table.size(); ++i) {
      video.rom[kFunctionalityTableOffset + i] = profile.mode_table[i];
    }
  }
  // The starting mode is set last, on an adapter whose profile, memory and ROM are already filled
  // in.
  SetVideoMode(video, profile.start_mode);
  return video;
}

std::optional<std::uint8_t> ReadVideoByte(const PcVideo& video, std::uint32_t linear) {
  if (linear >= kPlanarStart && linear < kMonoStart) {
    if (!video.profile.planar_memory) return std::nullopt;
    // The range is exactly 64 KB, so the offset fits in 16 bits and the cast loses nothing.
    return ReadPlanes(video.planes, video.sequencer, static_cast<std::uint16_t>(linear - kPlanarStart));
  }
  if (linear >= kRomStart && linear < kRomStart + kVideoRomBytes) {
    if (video.rom.empty()) return std::nullopt;
    return video.rom[linear - kRomStart];
  }
  const std::uint8_t* cell = MemoryCell(video, linear);
  if (!cell) return std::nullopt;
  return *cell;
}

// There is no ROM case here: a ROM address lies beyond both windows, so MemoryCell finds nothing
// and the write returns false with the ROM unchanged.
bool WriteVideoByte(PcVideo& video, std::uint32_t linear, std::uint8_t value) {
  if (linear >= kPlanarStart && linear < kMonoStart) {
    if (!video.profile.planar_memory) return false;
    WritePlanes(video.planes, video.sequencer, static_cast<std::uint16_t>(linear - kPlanarStart), value);
    return true;
  }
  std::uint8_t* cell = MemoryCell(video, linear);
  if (!cell) return false;
  *cell = value;
  return true;
}

}  // namespace pc
