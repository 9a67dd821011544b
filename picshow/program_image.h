// The running picture program: the machine it talks to, its code segment
// and the extent of its loaded image. Every field of the image is read and
// written in place through these accessors, at the offsets of
// image_layout.h; nothing is copied out.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/machine/bus.h"
#include "picshow/image_layout.h"

namespace picshow {

struct Program {
  pc::PcBus* pc = nullptr;
  std::uint16_t code_segment = 0;
  // Bytes of the loaded image from code_segment:0000h. Painting reads
  // nothing at or beyond this end.
  std::uint32_t image_bytes = 0;
};

// Where a byte lies: segment and offset, as the program addresses it.
struct FarPointer {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

inline std::uint16_t Get(const Program& program, WordField field) {
  return pc::ReadWord(*program.pc, program.code_segment, field.offset);
}
// The header fields are compared as signed numbers.
inline std::int16_t GetSigned(const Program& program, WordField field) {
  return static_cast<std::int16_t>(Get(program, field));
}
inline void Set(const Program& program, WordField field, std::uint16_t value) {
  pc::WriteWord(*program.pc, program.code_segment, field.offset, value);
}
inline std::uint16_t GetEntry(const Program& program, WordTable table, std::uint16_t index) {
  return pc::ReadWord(*program.pc, program.code_segment, static_cast<std::uint16_t>(table.offset + 2 * index));
}
inline void SetEntry(const Program& program, WordTable table, std::uint16_t index, std::uint16_t value) {
  pc::WriteWord(*program.pc, program.code_segment, static_cast<std::uint16_t>(table.offset + 2 * index), value);
}
inline std::uint8_t GetByte(const Program& program, std::uint16_t offset) {
  return program.pc->ReadByte(program.code_segment, offset);
}

// Component 0 (red), 1 (green) or 2 (blue) of palette entry index.
inline std::uint8_t PaletteComponent(const Program& program, int index, int component) {
  return GetByte(program, static_cast<std::uint16_t>(kPalette + 3 * index + component));
}

// A data byte at pointer, or nothing when it lies outside the image.
inline std::optional<std::uint8_t> ReadImageByte(const Program& program, FarPointer at) {
  const std::uint32_t linear = pc::LinearAddress(at.segment, at.offset);
  const std::uint32_t start = pc::LinearAddress(program.code_segment, 0);
  if (linear < start || linear - start >= program.image_bytes) return std::nullopt;
  return program.pc->ReadByte(at.segment, at.offset);
}

}  // namespace picshow
