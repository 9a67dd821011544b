// The video hardware of the emulated PC, chosen with PC_ADAPTER: which
// adapter is fitted, what memory and ports it answers with, and what its
// BIOS reports. Each profile answers the probes as that hardware does.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc/video_modes.h"

namespace pc {

// What answers a read of port 3BAh.
enum class MonoStatus {
  kNone,     // nothing decodes the port: the bus reads FFh
  kSteady,   // a monochrome display adapter, or an EGA/VGA in mode 07h: bit 7 stays 0
  kRetrace,  // a Hercules card: bit 7 follows vertical retrace, low while it lasts
};

struct MachineProfile {
  std::string_view name = "vga";
  // A video option ROM at C000h:0000h, beginning 55h AAh.
  bool video_rom = false;
  // INT 10h function 1Bh, the state information.
  bool state_service = false;
  // Bytes 0 to 2 of the static functionality table: modes 00h to 13h, one bit each.
  std::array<std::uint8_t, 3> mode_table{};
  // The modes INT 10h function 00h sets, bit n for mode n (00h to 13h).
  std::uint32_t settable_modes = 0;
  std::uint8_t start_mode = kColourTextMode;
  // EGA/VGA: four 64 KB planes behind A000h, the sequencer and the
  // sixteen palette registers. VGA adds the DAC.
  bool planar_memory = false;
  bool dac = false;
  // Bytes of memory answering at B000h and at B800h.
  std::uint32_t mono_memory_bytes = 0;
  std::uint32_t colour_memory_bytes = 0;
  MonoStatus mono_status = MonoStatus::kNone;
  // The Hercules configuration port 3BFh and its second graphics page.
  bool hercules = false;
};

constexpr std::uint32_t ModeBit(std::uint8_t mode) { return std::uint32_t{1} << mode; }

// The profiles by their PC_ADAPTER names: vga, ega, mcga, cga, hercules, mono, none.
std::optional<MachineProfile> FindMachineProfile(std::string_view name);
// The names, for messages: "vga, ega, mcga, cga, hercules, mono, none".
std::string MachineProfileNames();

}  // namespace pc
