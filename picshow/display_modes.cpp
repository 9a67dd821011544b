/*
 * Switches the adapter into a graphics mode that fits the picture, and back to text. SetUpMode
 * chooses the mode from the stored adapter kind and plane count, then writes its line offsets,
 * line count, line length and segment into the program's storage. CGA, EGA and VGA modes are set
 * through the BIOS, while the Hercules card is programmed port by port in ProgramHercules, which
 * also serves the way back. RestoreTextMode reads the adapter kind again, so that word must still
 * hold the same value by then.
 */
#include "picshow/display_modes.h"

#include "picshow/detect_adapter.h"
#include "picshow/pc_services.h"

namespace picshow {
namespace {

struct DisplayMode {
  std::uint8_t bios_mode = 0;
  std::uint16_t lines = 0;
  std::uint16_t bytes_per_line = 0;
  std::uint16_t segment = 0;
  // Lines interleave over this many banks, 2000h bytes apart.
  std::uint16_t banks = 1;
};

constexpr std::uint16_t kBankBytes = 0x2000;
constexpr DisplayMode kCgaMode{0x06, 200, 80, kColourSegment, 2};
constexpr DisplayMode kEgaMode{0x10, 350, 80, kGraphicsSegment, 1};
constexpr DisplayMode kVgaPlanarMode{0x12, 480, 80, kGraphicsSegment, 1};
constexpr DisplayMode kVgaByteMode{0x13, 200, 320, kGraphicsSegment, 1};
// Not a BIOS mode: the card is programmed directly.
constexpr DisplayMode kHerculesMode{0x00, 348, 90, kMonoSegment, 4};

constexpr std::uint8_t kHerculesGraphicsControl = 0x02;
constexpr std::uint8_t kHerculesTextControl = 0x20;  // text, blinking allowed
constexpr std::uint8_t kAllowGraphics = 0x01;
constexpr std::uint8_t kForbidGraphics = 0x00;
constexpr std::uint16_t kHerculesPageWords = 0x4000;
// Low byte 20h is a space, high byte 07h its attribute, in the order text memory keeps them.
constexpr std::uint16_t kBlankCell = 0x0720;
constexpr std::uint16_t kTextPageWords = 0x2000;
constexpr std::uint8_t kMonoTextMode = 0x07;
constexpr std::uint8_t kColourTextMode = 0x03;
constexpr std::uint16_t kSetPaletteRegister = 0x1000;
constexpr std::uint8_t kVideoInt = 0x10;

void FillLineOffsets(Program& program, const DisplayMode& mode) {
  for (std::uint16_t y = 0; y < mode.lines; ++y) {
    SetEntry(program, kLineOffsets, y,
             static_cast<std::uint16_t>(mode.bytes_per_line * (y / mode.banks) + kBankBytes * (y % mode.banks)));
  }
}

void StoreModeValues(Program& program, const DisplayMode& mode) {
  Set(program, kScreenLines, mode.lines);
  Set(program, kScreenBytesPerLine, mode.bytes_per_line);
  Set(program, kVideoSegment, mode.segment);
}

// One gun's bits for the four levels of an 8-bit component.
std::uint8_t GunBits(std::uint8_t component, std::uint8_t one_third, std::uint8_t two_thirds) {
  // The two bits add up: neither is level 0, both together are full strength. For example 55h
  // gives one_third and AAh gives two_thirds.
  if (component <= 0x33) return 0;
  if (component <= 0x77) return one_third;
  if (component <= 0xBB) return two_thirds;
  return static_cast<std::uint8_t>(one_third | two_thirds);
}

// Returns nothing, so a caller cannot tell a bit that was seen from polls that ran out.
void WaitForRetraceBit(Program& program, bool set) {
  for (std::uint32_t poll = 0; poll < kRetracePolls; ++poll) {
    if (((program.pc->In(kMonoStatusPort) & kRetraceBit) != 0) == set) return;
  }
}

}  // namespace

// Red AAh, green 55h, blue 00h gives 04h | 10h | 00h = 14h, the EGA's brown.
std::uint8_t EgaColourOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<std::uint8_t>(GunBits(red, 0x20, 0x04) | GunBits(green, 0x10, 0x02) | GunBits(blue, 0x08, 0x01));
}

// Each refusal comes before the first write to storage or card, so a false return leaves both as
// they were.
bool SetUpMode(Program& program) {
  const std::int16_t planes = GetSigned(program, kPlanes);
  switch (Get(program, kAdapterKind)) {
    case kCga:
      if (planes != 1) return false;
      FillLineOffsets(program, kCgaMode);
      StoreModeValues(program, kCgaMode);
      SetBiosMode(program, kCgaMode.bios_mode);
      return true;
    case kEga:
      if (planes > 4) return false;
      FillLineOffsets(program, kEgaMode);
      SetBiosMode(program, kEgaMode.bios_mode);
      StoreModeValues(program, kEgaMode);
      // Must follow the mode set, which loads the BIOS's default palette. A one-plane picture
      // keeps those defaults.
      if (planes != 1) LoadEgaPalette(program);
      return true;
    case kVga:
      // More than four planes need a byte per pixel, which mode 13h has at 320x200; up to four fit
      // the 16 colours of mode 12h at 640x480.
      if (planes > 4) {
        FillLineOffsets(program, kVgaByteMode);
        SetBiosMode(program, kVgaByteMode.bios_mode);
        LoadDacPalette(program);
        StoreModeValues(program, kVgaByteMode);
        return true;
      }
      FillLineOffsets(program, kVgaPlanarMode);
      SetBiosMode(program, kVgaPlanarMode.bios_mode);
      StoreModeValues(program, kVgaPlanarMode);
      if (planes != 1) LoadEgaPalette(program);
      return true;
    case kHercules:
      if (planes != 1) return false;
      // The card ignores the graphics bit of its mode control port until this port allows it, so
      // this write comes first.
      program.pc->Out(kHerculesConfigPort, kAllowGraphics);
      ProgramHercules(program, kHerculesGraphicsControl, kHerculesGraphicsTable, 0x0000, kHerculesPageWords);
      FillLineOffsets(program, kHerculesMode);
      StoreModeValues(program, kHerculesMode);
      return true;
    default:
      return false;
  }
}

void ProgramHercules(Program& program, std::uint8_t mode_control, std::uint16_t crtc_table, std::uint16_t fill_word,
                     std::uint16_t fill_words) {
  pc::PcBus& pc = *program.pc;
  pc.Out(kModeControlPort, mode_control);
  pc.DisableInterrupts();
  for (std::uint8_t r = 0; r < kCrtcTableBytes; ++r) {
    pc.Out(kCrtcIndexPort, r);
    pc.Out(kCrtcDataPort, GetByte(program, static_cast<std::uint16_t>(crtc_table + r)));
  }
  // 4000h words reach offset 7FFEh and so clear all four graphics banks; the text fill of 2000h
  // words ends at 3FFEh.
  for (std::uint32_t word = 0; word < fill_words; ++word) {
    pc::WriteWord(pc, kMonoSegment, static_cast<std::uint16_t>(2 * word), fill_word);
  }
  // Switching on at the end of a retrace keeps the first frame clean; a
  // card whose bit never moves only makes each wait run out.
  WaitForRetraceBit(program, true);
  WaitForRetraceBit(program, false);
  pc.Out(kModeControlPort, static_cast<std::uint8_t>(mode_control | kVideoEnable));
  pc.EnableInterrupts();
}

void LoadEgaPalette(Program& program) {
  for (std::uint8_t i = 0; i < 16; ++i) {
    pc::CpuRegisters registers;
    registers.ax = kSetPaletteRegister;
    // The BIOS call takes the register number in BL and the colour in BH.
    registers.bx = pc::MakeWord(
        EgaColourOf(PaletteComponent(program, i, 0), PaletteComponent(program, i, 1), PaletteComponent(program, i, 2)),
        i);
    program.pc->Interrupt(kVideoInt, registers);
  }
}

void LoadDacPalette(Program& program) {
  pc::PcBus& pc = *program.pc;
  // The mask is ANDed with each pixel value before the colour lookup; FFh lets all 256 entries be
  // reached.
  pc.Out(kDacPixelMaskPort, 0xFF);
  for (int i = 0; i < kPaletteEntries; ++i) {
    pc.Out(kDacWriteIndexPort, static_cast<std::uint8_t>(i));
    for (int component = 0; component < 3; ++component) {
      // The DAC takes six bits a component, red first, so FFh becomes 3Fh and 80h becomes 20h.
      pc.Out(kDacDataPort, static_cast<std::uint8_t>(PaletteComponent(program, i, component) >> 2));
    }
  }
}

void RestoreTextMode(Program& program) {
  if (Get(program, kAdapterKind) == kHercules) {
    program.pc->Out(kHerculesConfigPort, kForbidGraphics);
    ProgramHercules(program, kHerculesTextControl, kHerculesTextTable, kBlankCell, kTextPageWords);
    // The BIOS took no part in the Hercules graphics set-up, so this call brings its own record of
    // the mode into line with the card.
    SetBiosMode(program, kMonoTextMode);
    return;
  }
  SetBiosMode(program, kColourTextMode);
}

}  // namespace picshow
