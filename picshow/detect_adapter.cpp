#include "picshow/detect_adapter.h"

#include "picshow/pc_services.h"

namespace picshow {
namespace {

constexpr std::uint8_t kVideoInt = 0x10;
constexpr std::uint16_t kStateInformationCall = 0x1B00;
constexpr std::uint8_t kStateInformationDone = 0x1B;
constexpr std::uint8_t kMonoTextMode = 0x07;

// Static functionality table marks: byte 0 bit 7 mode 07h, byte 1 bit 7
// mode 0Fh, byte 2 bits 0-3 modes 10h-13h.
constexpr std::uint8_t kMode07Mark = 0x80;
constexpr std::uint8_t kMode0FMark = 0x80;
constexpr std::uint8_t kMode10Mark = 0x01;
constexpr std::uint8_t kModes12And13Marks = 0x0C;

constexpr std::uint16_t kTestPattern = 0x55AA;
constexpr int kTestWords = 16;

std::uint16_t HerculesOrNothing(Program& program) { return HerculesPresent(program) ? kHercules : kNoAdapter; }

// The BIOS knows its modes: kind 9 needs both of its set-up modes, 12h and
// 13h, so the marks of both qualify it (an MCGA has 13h without 12h and is
// not one). Of the rest, an adapter with the EGA's 350-line graphics modes
// 0Fh and 10h is kind 3 and set up in 10h; anything else falls back on the
// CGA's 640x200 mode 06h at B800h, which every such BIOS keeps.
std::uint16_t KindFromModeTable(std::uint8_t modes_08_to_0f, std::uint8_t modes_10_to_17) {
  if ((modes_10_to_17 & kModes12And13Marks) == kModes12And13Marks) return kVga;
  if ((modes_10_to_17 & kMode10Mark) && (modes_08_to_0f & kMode0FMark)) return kEga;
  return kCga;
}

}  // namespace

std::uint16_t DetectAdapter(Program& program) {
  pc::PcBus& pc = *program.pc;
  if (pc::ReadWord(pc, kVideoRomSegment, 0) != kOptionRomSignature) {
    if (MemoryPresent(program, kMonoSegment)) return HerculesOrNothing(program);
    if (MemoryPresent(program, kColourSegment)) return kCga;
    return kNoAdapter;
  }

  pc::CpuRegisters registers;
  registers.ax = kStateInformationCall;
  registers.bx = 0;
  registers.es = program.code_segment;
  registers.di = kStateBuffer;
  pc.Interrupt(kVideoInt, registers);
  if (pc::LowByte(registers.ax) != kStateInformationDone) {
    // A video ROM without the state service: an EGA.
    return CurrentBiosMode(program) == kMonoTextMode ? HerculesOrNothing(program) : kEga;
  }

  const FarPointer table{Get(program, WordField{static_cast<std::uint16_t>(kStateBuffer + 2)}),
                         Get(program, WordField{kStateBuffer})};
  auto table_byte = [&](int n) { return pc.ReadByte(table.segment, static_cast<std::uint16_t>(table.offset + n)); };
  if (CurrentBiosMode(program) == kMonoTextMode && (table_byte(0) & kMode07Mark)) {
    return HerculesOrNothing(program);
  }
  return KindFromModeTable(table_byte(1), table_byte(2));
}

bool HerculesPresent(Program& program) {
  for (;;) {
    const std::uint32_t ticks = ReadTicks(program);
    Set(program, kSavedTicksLow, static_cast<std::uint16_t>(ticks & 0xFFFF));
    Set(program, kSavedTicksHigh, static_cast<std::uint16_t>(ticks >> 16));
    if (program.pc->In(kMonoStatusPort) & kRetraceBit) return true;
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
