/*
 * Carries out the picture program's BIOS and DOS calls on the emulated machine. Each function
 * fills a fresh register set, raises one interrupt and, where there is an answer, takes it from
 * the same registers.
 */
#include "picshow/pc_services.h"

namespace picshow {

void SetBiosMode(Program& program, std::uint8_t mode) {
  pc::CpuRegisters registers;
  registers.ax = pc::MakeWord(0x00, mode);
  program.pc->Interrupt(pc::kVideoInt, registers);
}

std::uint8_t CurrentBiosMode(Program& program) {
  pc::CpuRegisters registers;
  registers.ax = pc::MakeWord(0x0F, 0);
  program.pc->Interrupt(pc::kVideoInt, registers);
  return pc::LowByte(registers.ax);
}

std::uint32_t ReadTicks(Program& program) {
  pc::CpuRegisters registers;
  registers.ax = 0x0000;
  program.pc->Interrupt(pc::kTimeInt, registers);
  // CX is the high half: CX 0012h and DX 3456h give 00123456h.
  return (std::uint32_t{registers.cx} << 16) | registers.dx;
}

void WaitForKey(Program& program) {
  pc::CpuRegisters registers;
  registers.ax = 0x0000;
  program.pc->Interrupt(pc::kKeyboardInt, registers);
}

void WriteMessage(Program& program, std::uint16_t message_offset) {
  pc::CpuRegisters registers;
  registers.ax = pc::MakeWord(0x09, 0);
  // Message offsets count from the start of the image, so DS must be its segment.
  registers.ds = program.code_segment;
  registers.dx = message_offset;
  program.pc->Interrupt(pc::kDosInt, registers);
}

int ExitWithCode(Program& program, std::uint8_t code) {
  pc::CpuRegisters registers;
  registers.ax = pc::MakeWord(0x4C, code);
  program.pc->Interrupt(pc::kDosInt, registers);
  return code;
}

}  // namespace picshow
