/*
 * Answers INT 10h for the emulated PC by working on one PcVideo record. CallVideoBios picks the
 * service from AH; its set-mode branch goes to SetVideoMode, which checks the mode against the
 * profile before it changes anything, then clears memory and loads the mode's default registers
 * and colours. The two share bios_mode: SetVideoMode stores it, and functions 0Fh and 1Bh report
 * from it. A function or request the adapter lacks leaves the caller's registers untouched.
 */
#include "pc/machine/video_bios.h"

#include <algorithm>
#include <array>

#include "pc/video_modes.h"

namespace pc {
namespace {

constexpr std::uint8_t kSetMode = 0x00;
constexpr std::uint8_t kGetMode = 0x0F;
constexpr std::uint8_t kPaletteService = 0x10;
constexpr std::uint8_t kSetPaletteRegister = 0x00;
constexpr std::uint8_t kStateInformation = 0x1B;
constexpr std::uint8_t kHighestMode = 0x13;
constexpr std::uint16_t kStateBlockBytes = 64;
constexpr std::size_t kTextClearBytes = 0x4000;
constexpr std::uint8_t kMonoTextModeControl = 0x29;  // 80 columns, video on, blink

bool IsTextMode(std::uint8_t mode) { return mode == kColourTextMode || mode == kMonoTextMode; }

// Graphics modes are counted in cells 8 pixels wide: 320 / 8 = 40 for mode 13h, 640 / 8 = 80 for
// the wider ones.
std::uint8_t ColumnsOf(std::uint8_t mode) { return mode == kVgaByteMode ? 40 : 80; }

void FillCells(std::vector<std::uint8_t>& memory, std::uint16_t cell) {
  const std::size_t bytes = std::min(memory.size(), kTextClearBytes);
  // Testing at + 1 keeps the cell's second byte inside the buffer, also when the adapter has no
  // memory here and bytes is 0.
  for (std::size_t at = 0; at + 1 < bytes; at += 2) {
    memory[at] = LowByte(cell);
    memory[at + 1] = HighByte(cell);
  }
}

void ClearForMode(PcVideo& video, std::uint8_t mode) {
  switch (mode) {
    case kColourTextMode:
      FillCells(video.colour_memory, kBlankCell);
      break;
    case kCgaGraphicsMode:
      std::fill_n(video.colour_memory.begin(), std::min(video.colour_memory.size(), kTextClearBytes), 0);
      break;
    case kMonoTextMode:
      FillCells(video.mono_memory, kBlankCell);
      break;
    default:
      if (video.profile.planar_memory) ClearPlanes(video.planes);
      break;
  }
}

void WriteStateInformation(const PcVideo& video, PcBus& bus, std::uint16_t segment, std::uint16_t offset) {
  std::array<std::uint8_t, kStateBlockBytes> block{};
  // A far pointer, offset before segment and low byte first: C000h:0100h is stored as 00 01 00 C0.
  block[0] = LowByte(kFunctionalityTableOffset);
  block[1] = HighByte(kFunctionalityTableOffset);
  block[2] = LowByte(kVideoRomSegment);
  block[3] = HighByte(kVideoRomSegment);
  block[4] = video.bios_mode;
  block[5] = ColumnsOf(video.bios_mode);
  block[0x22] = IsTextMode(video.bios_mode) ? 25 : 0;  // rows
  for (std::uint16_t i = 0; i < kStateBlockBytes; ++i) {
    // The cast wraps the offset within the segment, as ES:DI addressing does.
    bus.WriteByte(segment, static_cast<std::uint16_t>(offset + i), block[i]);
  }
}

}  // namespace

bool SetVideoMode(PcVideo& video, std::uint8_t mode_byte) {
  const std::uint8_t mode = mode_byte & static_cast<std::uint8_t>(~kKeepMemory);
  // The flag bit is already stripped, so 83h is tested as mode 03h.
  if (mode > kHighestMode || !(video.profile.settable_modes & ModeBit(mode))) return false;
  video.bios_mode = mode;
  if (!(mode_byte & kKeepMemory)) ClearForMode(video, mode);
  if (video.profile.planar_memory) {
    // The sequencer and palette go back to their defaults even when the caller asked to keep
    // memory.
    video.sequencer = VgaSequencer{};
    video.sequencer.chain4 = mode == kVgaByteMode;
    LoadDefaultEgaPalette(video.palette, mode);
  }
  if (video.profile.dac) LoadDefaultDac(video.dac, mode);
  if (mode == kMonoTextMode && video.profile.mono_status != MonoStatus::kNone && !video.profile.planar_memory) {
    std::copy(kHerculesTextCrtc.begin(), kHerculesTextCrtc.end(), video.hercules.crtc.begin());
    // Replacing the whole register also drops a graphics or page bit that a program had set
    // through the port.
    video.hercules.mode_control = kMonoTextModeControl;
  }
  return true;
}

void CallVideoBios(PcVideo& video, PcBus& bus, CpuRegisters& registers) {
  const std::uint8_t function = HighByte(registers.ax);
  const std::uint8_t al = LowByte(registers.ax);
  switch (function) {
    case kSetMode:
      SetVideoMode(video, al);
      break;
    case kGetMode:
      registers.ax = MakeWord(ColumnsOf(video.bios_mode), video.bios_mode);
      registers.bx = MakeWord(0, LowByte(registers.bx));  // display page 0
      break;
    case kPaletteService:
      // BL is the register number and BH its colour; the bound keeps BL inside the 16 colour
      // registers.
      if (al == kSetPaletteRegister && video.profile.planar_memory && LowByte(registers.bx) < 16) {
        video.palette.registers[LowByte(registers.bx)] = HighByte(registers.bx) & 0x3F;
      }
      break;
    case kStateInformation:
      if (video.profile.state_service && registers.bx == 0) {
        WriteStateInformation(video, bus, registers.es, registers.di);
        // AL = 1Bh tells the caller the service exists; without it AL stays as passed.
        registers.ax = MakeWord(HighByte(registers.ax), kStateInformation);
      }
      break;
    default:
      break;
  }
}

}  // namespace pc
