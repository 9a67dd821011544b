// The PC as a real-mode program reaches it: I/O ports, memory at
// segment:offset, software interrupts with registers in and out, and the
// interrupt flag. The picture program talks to the machine through this
// alone; the emulated machine behind it is the platform's business.
#pragma once

#include <cstdint>

namespace pc {

// The software interrupts a program calls.
inline constexpr std::uint8_t kVideoInt = 0x10;
inline constexpr std::uint8_t kKeyboardInt = 0x16;
inline constexpr std::uint8_t kTimeInt = 0x1A;
inline constexpr std::uint8_t kDosInt = 0x21;

// The registers a BIOS or DOS call reads and returns.
struct CpuRegisters {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
  std::uint16_t si = 0;
  std::uint16_t di = 0;
  std::uint16_t ds = 0;
  std::uint16_t es = 0;
};

inline std::uint8_t LowByte(std::uint16_t word) { return static_cast<std::uint8_t>(word & 0xFF); }
inline std::uint8_t HighByte(std::uint16_t word) { return static_cast<std::uint8_t>(word >> 8); }
inline std::uint16_t MakeWord(std::uint8_t high, std::uint8_t low) {
  return static_cast<std::uint16_t>((high << 8) | low);
}

class PcBus {
 public:
  virtual ~PcBus() = default;

  virtual std::uint8_t In(std::uint16_t port) = 0;
  virtual void Out(std::uint16_t port, std::uint8_t value) = 0;

  // Memory where nothing answers reads FFh and drops writes, as an empty
  // stretch of the bus does.
  virtual std::uint8_t ReadByte(std::uint16_t segment, std::uint16_t offset) = 0;
  virtual void WriteByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) = 0;

  // INT n: 10h video, 16h keyboard, 1Ah time, 21h DOS. DOS function 4Ch
  // does not return.
  virtual void Interrupt(std::uint8_t vector, CpuRegisters& registers) = 0;

  // CLI and STI.
  virtual void DisableInterrupts() = 0;
  virtual void EnableInterrupts() = 0;
};

// Words are little-endian; the offset of the high byte wraps within the
// segment as the 8086 does.
inline std::uint16_t ReadWord(PcBus& bus, std::uint16_t segment, std::uint16_t offset) {
  const std::uint8_t low = bus.ReadByte(segment, offset);
  const std::uint8_t high = bus.ReadByte(segment, static_cast<std::uint16_t>(offset + 1));
  return MakeWord(high, low);
}

inline void WriteWord(PcBus& bus, std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  bus.WriteByte(segment, offset, LowByte(value));
  bus.WriteByte(segment, static_cast<std::uint16_t>(offset + 1), HighByte(value));
}

// Linear address of segment:offset on the 20-bit bus.
inline std::uint32_t LinearAddress(std::uint16_t segment, std::uint16_t offset) {
  return ((std::uint32_t{segment} << 4) + offset) & 0xFFFFF;
}

}  // namespace pc
