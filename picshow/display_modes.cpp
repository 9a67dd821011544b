/*
 * Puts the detected adapter into the display mode that suits the picture's plane count, loads the
 * picture's colours and later returns the screen to text. SetUpMode reads the adapter kind and
 * plane count from the program's working storage and leaves there the line offset table, screen
 * size and video segment. CGA, EGA and VGA modes are set through the BIOS, while the Hercules card
 * is programmed through its ports by ProgramHercules, which RestoreTextMode uses again on the way
 * back. Palettes are loaded after the mode set, since that puts default colours in place.
 */
#include "picshow/display_modes.h"

#include "picshow/detect_adapter.h"
#include "picshow/pc_services.h"

namespace picshow {
namespace {

constexpr std::uint16_t kSetPaletteRegister = 0x1000;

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
  if (component <= 0x33) return 0;
  if (component <= 0x77) return one_third;
  if (component <= 0xBB) return two_thirds;
  return static_cast<std::uint8_t>(one_third | two_thirds);
}

// Gives up silently after kRetracePolls reads, so callers can't tell a timeout from a change of
// the bit.
void WaitForRetraceBit(Program& program, bool set) {
  for (std::uint32_t poll = 0; poll < kRetracePolls; ++poll) {
    if (((program.pc->In(pc::kMonoStatusPort) & pc::kVerticalSyncBit) != 0) == set) return;
  }
}

}  // namespace

std::uint8_t EgaColourOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Each gun has a one-third and a two-thirds bit. Red FFh sets both (24h), green 80h the larger
  // (02h) and blue 40h the smaller (08h), which together make 2Eh.
  return static_cast<std::uint8_t>(GunBits(red, 0x20, 0x04) | GunBits(green, 0x10, 0x02) | GunBits(blue, 0x08, 0x01));
}

// Returns false, with nothing changed, when the adapter kind is unknown or can't show that many
// planes.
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
      // A picture of one plane keeps the colours the BIOS loaded with the mode.
      if (planes != 1) LoadEgaPalette(program);
      return true;
    case kVga:
      // Up to 4 planes fit the 16-colour mode; more need a byte a pixel.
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
      // The card ignores the graphics bit of its mode control port until this switch allows it, so
      // this write must come first.
      program.pc->Out(pc::kHerculesConfigPort, pc::kAllowGraphics);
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
  pc.Out(pc::kModeControlPort, mode_control);
  // Each CRTC register takes an index write and then a data write; a handler using the CRTC
  // between them would send the value to the wrong register.
  pc.DisableInterrupts();
  for (std::uint8_t r = 0; r < kCrtcTableBytes; ++r) {
    pc.Out(pc::kCrtcIndexPort, r);
    pc.Out(pc::kCrtcDataPort, GetByte(program, static_cast<std::uint16_t>(crtc_table + r)));
  }
  for (std::uint32_t word = 0; word < fill_words; ++word) {
    // The offset wraps at 64 KB, so a fill of more than 8000h words would start over at the
    // beginning of the segment.
    pc::WriteWord(pc, pc::kMonoSegment, static_cast<std::uint16_t>(2 * word), fill_word);
  }
  // Switching on at the end of a retrace keeps the first frame clean; a
  // card whose bit never moves only makes each wait run out.
  WaitForRetraceBit(program, true);
  WaitForRetraceBit(program, false);
  pc.Out(pc::kModeControlPort, static_cast<std::uint8_t>(mode_control | pc::kVideoEnable));
  pc.EnableInterrupts();
}

void LoadEgaPalette(Program& program) {
  for (std::uint8_t i = 0; i < 16; ++i) {
    pc::CpuRegisters registers;
    registers.ax = kSetPaletteRegister;
    // BH carries the colour and BL the register number.
    registers.bx = pc::MakeWord(
        EgaColourOf(PaletteComponent(program, i, 0), PaletteComponent(program, i, 1), PaletteComponent(program, i, 2)),
        i);
    program.pc->Interrupt(pc::kVideoInt, registers);
  }
}

void LoadDacPalette(Program& program) {
  pc::PcBus& pc = *program.pc;
  pc.Out(pc::kDacPixelMaskPort, 0xFF);
  for (int i = 0; i < kPaletteEntries; ++i) {
    pc.Out(pc::kDacWriteIndexPort, static_cast<std::uint8_t>(i));
    for (int component = 0; component < 3; ++component) {
      // The DAC holds 6 bits a component, so FFh becomes 3Fh and 80h becomes 20h. It expects red,
      // green and blue in that order after the index.
      pc.Out(pc::kDacDataPort, static_cast<std::uint8_t>(PaletteComponent(program, i, component) >> 2));
    }
  }
}

void RestoreTextMode(Program& program) {
  if (Get(program, kAdapterKind) == kHercules) {
    program.pc->Out(pc::kHerculesConfigPort, kForbidGraphics);
    // The text page is filled with blank cells, not zeros, so the cursor and later text have a
    // visible attribute.
    ProgramHercules(program, kHerculesTextControl, kHerculesTextTable, pc::kBlankCell, kTextPageWords);
    SetBiosMode(program, pc::kMonoTextMode);
    return;
  }
  // Every other adapter kind, also kNoAdapter, ends up in mode 03h.
  SetBiosMode(program, pc::kColourTextMode);
}

}  // namespace picshow
