#include "picshow/detect_adapter.h"

#include "picshow/pc_services.h"

namespace picshow {
namespace {

constexpr std::uint16_t kStateInformationCall = 0x1B00;
constexpr std::uint8_t kStateInformationDone = 0x1B;

constexpr std::uint16_t kTestPattern = 0x55AA;
constexpr int kTestWords = 16;

std::uint16_t HerculesOrNothing(Program& program) { return HerculesPresent(program) ? kHercules : kNoAdapter; }

// The BIOS knows its modes: kind 9 needs both of its set-up modes, 12h and
// 13h, so the marks of both qualify it (an MCGA has 13h without 12h and is
// not one). Of the rest, an adapter with the EGA's 350-line graphics modes
// 0Fh and 10h is kind 3 and set up in 10h; anything else falls back on the
// CGA's 640x200 mode 06h at B800h, which every such BIOS keeps.
bool Marked(Program& program, FarPointer table, ModeMark mark) {
  const std::uint8_t byte = program.pc->ReadByte(table.segment, static_cast<std::uint16_t>(table.offset + mark.byte));
  return (byte & mark.bit) == mark.bit;
}

std::uint16_t KindFromModeTable(Program& program, FarPointer table) {
  if (Marked(program, table, kVgaMarks)) return kVga;
  if (Marked(program, table, kEgaColourMark) && Marked(program, table, kEgaMonoMark)) return kEga;
  return kCga;
}

}  // namespace

std::uint16_t DetectAdapter(Program& program) {
  pc::PcBus& pc = *program.pc;
  if (pc::ReadWord(pc, pc::kVideoRomSegment, 0) != pc::kOptionRomSignature) {
    if (MemoryPresent(program, pc::kMonoSegment)) return HerculesOrNothing(program);
    if (MemoryPresent(program, pc::kColourSegment)) return kCga;
    return kNoAdapter;
  }

  pc::CpuRegisters registers;
  registers.ax = kStateInformationCall;
  registers.bx = 0;
  registers.es = program.code_segment;
  registers.di = kStateBuffer;
  pc.Interrupt(pc::kVideoInt, registers);
  if (pc::LowByte(registers.ax) != kStateInformationDone) {
    // A video ROM without the state service: an EGA.
    return CurrentBiosMode(program) == pc::kMonoTextMode ? HerculesOrNothing(program) : kEga;
  }

  const FarPointer table{Get(program, WordField{static_cast<std::uint16_t>(kStateBuffer + 2)}),
                         Get(program, WordField{kStateBuffer})};
  if (CurrentBiosMode(program) == pc::kMonoTextMode && Marked(program, table, kMonoTextMark)) {
    return HerculesOrNothing(program);
  }
  return KindFromModeTable(program, table);
}

bool HerculesPresent(Program& program) {
  for (;;) {
    const std::uint32_t ticks = ReadTicks(program);
    Set(program, kSavedTicksLow, static_cast<std::uint16_t>(ticks & 0xFFFF));
    Set(program, kSavedTicksHigh, static_cast<std::uint16_t>(ticks >> 16));
    if (program.pc->In(pc::kMonoStatusPort) & pc::kVerticalSyncBit) return true;
    const std::uint32_t saved = (std::uint32_t{Get(program, kSavedTicksHigh)} << 16) | Get(program, kSavedTicksLow);
    if (ReadTicks(program) != saved) return false;
  }
}

bool MemoryPresent(Program& program, std::uint16_t segment) {
  std::uint16_t pattern = kTestPattern;
  for (int word = 0; word < kTestWords; ++word) {
    const auto offset = static_cast<std::uint16_t>(2 * word);
    pc::WriteWord(*program.pc, segment, offset, pattern);
    if (pc::ReadWord(*program.pc, segment, offset) != pattern) return false;
    pattern = static_cast<std::uint16_t>(~pattern);
  }
  return true;
}

}  // namespace picshow
