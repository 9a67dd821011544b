#include "pc/machine/profile.h"

#include "pc/video_modes.h"

namespace pc {
namespace {

constexpr std::uint32_t kKilobyte = 1024;

MachineProfile VgaProfile() {
  MachineProfile p;
  p.name = "vga";
  p.video_rom = true;
  p.state_service = true;
  // Modes 00h-07h, 0Dh-0Fh, 10h-13h.
  p.mode_table = {0xFF, 0xE0, 0x0F};
  p.settable_modes = ModeBit(kColourTextMode) | ModeBit(kCgaGraphicsMode) | ModeBit(kMonoTextMode) |
                     ModeBit(kEgaGraphicsMode) | ModeBit(kVgaPlanarMode) | ModeBit(kVgaByteMode);
  p.planar_memory = true;
  p.dac = true;
  p.mono_memory_bytes = 32 * kKilobyte;
  p.colour_memory_bytes = 32 * kKilobyte;
  p.mono_status = MonoStatus::kSteady;
  return p;
}

MachineProfile EgaProfile() {
  MachineProfile p = VgaProfile();
  p.name = "ega";
  p.state_service = false;  // the state service came with the PS/2 BIOS
  p.mode_table = {};
  p.settable_modes =
      ModeBit(kColourTextMode) | ModeBit(kCgaGraphicsMode) | ModeBit(kMonoTextMode) | ModeBit(kEgaGraphicsMode);
  p.dac = false;
  return p;
}

MachineProfile CgaProfile() {
  MachineProfile p;
  p.name = "cga";
  p.settable_modes = ModeBit(kColourTextMode) | ModeBit(kCgaGraphicsMode);
  p.colour_memory_bytes = 16 * kKilobyte;
  return p;
}

// IBM's MCGA (the smaller PS/2 models): a VGA-class BIOS with the state
// service and a DAC, but of the graphics modes only the CGA's, 11h and
// 13h, and no EGA planes; the picture program takes it for a CGA. Mode
// 13h's 64 KB at A000h is not modelled: nothing here sets that mode.
MachineProfile McgaProfile() {
  MachineProfile p;
  p.name = "mcga";
  p.video_rom = true;
  p.state_service = true;
  // Modes 00h-06h, 11h and 13h.
  p.mode_table = {0x7F, 0x00, 0x0A};
  p.settable_modes = ModeBit(kColourTextMode) | ModeBit(kCgaGraphicsMode);
  p.dac = true;
  p.colour_memory_bytes = 32 * kKilobyte;
  return p;
}

MachineProfile HerculesProfile() {
  MachineProfile p;
  p.name = "hercules";
  p.settable_modes = ModeBit(kMonoTextMode);
  p.start_mode = kMonoTextMode;
  p.mono_memory_bytes = 64 * kKilobyte;
  p.mono_status = MonoStatus::kRetrace;
  p.hercules = true;
  return p;
}

MachineProfile MonoProfile() {
  MachineProfile p;
  p.name = "mono";
  p.settable_modes = ModeBit(kMonoTextMode);
  p.start_mode = kMonoTextMode;
  p.mono_memory_bytes = 4 * kKilobyte;
  p.mono_status = MonoStatus::kSteady;
  return p;
}

MachineProfile NoVideoProfile() {
  MachineProfile p;
  p.name = "none";
  return p;
}

}  // namespace

std::optional<MachineProfile> FindMachineProfile(std::string_view name) {
  for (const MachineProfile& profile :
       {VgaProfile(), EgaProfile(), McgaProfile(), CgaProfile(), HerculesProfile(), MonoProfile(), NoVideoProfile()}) {
    if (profile.name == name) return profile;
  }
  return std::nullopt;
}

std::string MachineProfileNames() { return "vga, ega, mcga, cga, hercules, mono, none"; }

}  // namespace pc
