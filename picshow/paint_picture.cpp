/*
 * Copies or decodes a picture from the program's image into video memory, one screen line at a
 * time. PaintPicture works out the byte counts and sends each line through DrawPlaneLine, once for
 * a picture that is not planar and once per wanted plane, behind the map mask, for one that is.
 * The source position, line number and counts live in the image's working storage, which the
 * helpers read and update there. WorkOutDataStart has to run first, because painting starts at
 * DataOffset, and the line table and screen values must already be filled.
 */
#include "picshow/paint_picture.h"

#include <algorithm>
#include <array>

#include "picshow/pc_services.h"

namespace picshow {
namespace {

// A line's data must stay below 64 KB - 16 bytes, the room a normalised
// pointer has; codes that go on longer are taken as data that ran out.
constexpr std::uint16_t kMaxLineData = 0xFFF0;
// This is also the order of the planes in the data, since each pass goes on reading where the one
// before it stopped.
constexpr std::array<std::uint8_t, 4> kPlaneMasks = {0x01, 0x02, 0x04, 0x08};

// The count is signed, so 0 and negative values also pass as planar, and PlaneWanted then lets all
// four planes through.
bool IsPlanar(std::int16_t planes) { return planes != 1 && planes <= 4; }

// Plane 2 is skipped for two planes, plane 3 for two or three.
bool PlaneWanted(std::uint8_t mask, std::int16_t planes) {
  if (mask == 0x04) return planes != 2;
  if (mask == 0x08) return planes != 2 && planes != 3;
  return true;
}

// The offset wraps at 64 KB and the segment stays put, so a caller that goes far must normalise
// the pointer first.
FarPointer Advance(FarPointer at, std::uint16_t bytes) {
  return {at.segment, static_cast<std::uint16_t>(at.offset + bytes)};
}

// Keeps the offset below 16, so reading a line never wraps it.
FarPointer Normalise(FarPointer at) {
  // The address itself does not change: 1234h:0F85h becomes 132Ch:0005h, and both are linear
  // 132C5h.
  return {static_cast<std::uint16_t>(at.segment + (at.offset >> 4)), static_cast<std::uint16_t>(at.offset & 0x0F)};
}

void WriteScreenByte(Program& program, FarPointer destination, std::int32_t x, std::uint8_t value) {
  program.pc->WriteByte(destination.segment, static_cast<std::uint16_t>(destination.offset + x), value);
}

// Reads no more than the visible bytes, but returns the source moved on by all of PlaneBytes. With
// 400 bytes to a line and 320 on the screen, the last 80 are stepped over unread.
std::optional<FarPointer> CopyRawLine(Program& program, FarPointer source, FarPointer destination) {
  const std::int32_t clip = std::max<std::int32_t>(0, GetSigned(program, kClipBytes));
  for (std::int32_t x = 0; x < clip; ++x) {
    const std::optional<std::uint8_t> byte = ReadImageByte(program, Advance(source, static_cast<std::uint16_t>(x)));
    if (!byte) return std::nullopt;
    WriteScreenByte(program, destination, x, *byte);
  }
  return Advance(source, Get(program, kPlaneBytes));
}

// x counts in 32 bits, so a long run near the end of a very long plane
// line cannot wrap it back into the line.
std::optional<FarPointer> DecodeLine(Program& program, FarPointer source, FarPointer destination) {
  const std::int32_t clip = GetSigned(program, kClipBytes);
  const std::int32_t plane_bytes = GetSigned(program, kPlaneBytes);
  std::uint16_t read = 0;
  auto next_byte = [&]() -> std::optional<std::uint8_t> {
    if (read == kMaxLineData) return std::nullopt;
    const std::optional<std::uint8_t> byte = ReadImageByte(program, source);
    // The source moves after a successful read, so the count holds just the bytes really taken.
    if (byte) {
      source = Advance(source, 1);
      ++read;
    }
    return byte;
  };
  std::int32_t x = 0;
  std::optional<FarPointer> result;
  // At least one code is read, even when PlaneBytes is zero or negative.
  do {
    const std::optional<std::uint8_t> code = next_byte();
    if (!code) break;
    std::int32_t count = 1;
    std::uint8_t value = *code;
    if ((*code & kRunCodeMark) == kRunCodeMark) {
      // C5h 20h stands for five bytes of 20h. A single byte from C0h up has to be written as a run
      // of one, such as C1h FFh, because it would be taken for a run code itself.
      count = *code & kRunCountMask;
      const std::optional<std::uint8_t> run_value = next_byte();
      if (!run_value) break;
      value = *run_value;
    }
    for (std::int32_t n = 0; n < count; ++n, ++x) {
      if (x < clip) WriteScreenByte(program, destination, x, value);
    }
    // A run may pass the end of the line. With 40 bytes to a line, a run of 5 starting at 38 ends
    // at 43; the 3 extra bytes are dropped and not carried into the next line.
    if (x >= plane_bytes) result = source;
  } while (!result);
  // Added, not stored, so that the planes of one line sum up; PaintPicture sets the field to zero
  // before each run-length line.
  Set(program, kSourceBytes, static_cast<std::uint16_t>(Get(program, kSourceBytes) + read));
  return result;
}

}  // namespace

void WorkOutDataStart(Program& program) {
  Set(program, kDataOffset, kDataOffsetBase);
  // The code ends at 0D6Eh, 14 bytes past a paragraph, so 2 is added to 0F7Eh and the data starts
  // at 0F80h.
  if (kCodeEnd % kParagraph != 0) {
    Set(program, kDataOffset,
        static_cast<std::uint16_t>(Get(program, kDataOffset) + kParagraph - kCodeEnd % kParagraph));
  }
}

// The index must go out first: it selects the register that the data port then writes.
void SetMapMask(Program& program, std::uint8_t mask) {
  program.pc->Out(pc::kSequencerIndexPort, pc::kMapMaskRegister);
  program.pc->Out(pc::kSequencerDataPort, mask);
}

std::optional<FarPointer> DrawPlaneLine(Program& program, FarPointer source, FarPointer destination) {
  if (Get(program, kEncoding) == kRunLengthEncoding) return DecodeLine(program, source, destination);
  return CopyRawLine(program, source, destination);
}

void PaintPicture(Program& program) {
  // Height 0 counts down from 65,536: the screen's lines end the loop.
  std::uint32_t lines_left = Get(program, kHeight) == 0 ? 0x10000 : Get(program, kHeight);
  Set(program, kSourceSegment, program.code_segment);
  Set(program, kSourceOffset, Get(program, kDataOffset));
  Set(program, kLineIndex, 0);

  const std::int16_t planes = GetSigned(program, kPlanes);
  const std::int16_t screen_bytes = GetSigned(program, kScreenBytesPerLine);
  const std::uint16_t bytes_per_line = Get(program, kBytesPerLine);
  Set(program, kPlaneBytes, bytes_per_line);
  Set(program, kSourceBytes, bytes_per_line);
  Set(program, kClipBytes, static_cast<std::uint16_t>(std::min(GetSigned(program, kBytesPerLine), screen_bytes)));
  if (IsPlanar(planes)) {
    // Eight pixels share a byte and a part byte counts whole: width 321 gives 41 bytes. The sum is
    // kept to 16 bits, so widths from 65,529 up wrap to 0.
    const auto plane_bytes = static_cast<std::uint16_t>(static_cast<std::uint16_t>(Get(program, kWidth) + 7) >> 3);
    Set(program, kPlaneBytes, plane_bytes);
    Set(program, kSourceBytes, static_cast<std::uint16_t>(plane_bytes * static_cast<std::uint16_t>(planes)));
    Set(program, kClipBytes,
        static_cast<std::uint16_t>(std::min(static_cast<std::int16_t>(plane_bytes), screen_bytes)));
  }
  const bool run_length = Get(program, kEncoding) == kRunLengthEncoding;

  while (GetSigned(program, kLineIndex) < GetSigned(program, kScreenLines)) {
    const FarPointer destination{Get(program, kVideoSegment),
                                 GetEntry(program, kLineOffsets, Get(program, kLineIndex))};
    std::optional<FarPointer> read = FarPointer{Get(program, kSourceSegment), Get(program, kSourceOffset)};
    if (run_length) Set(program, kSourceBytes, 0);
    if (!IsPlanar(planes)) {
      read = DrawPlaneLine(program, *read, destination);
    } else {
      for (const std::uint8_t mask : kPlaneMasks) {
        if (!PlaneWanted(mask, planes)) continue;
        SetMapMask(program, mask);
        read = DrawPlaneLine(program, *read, destination);
        if (!read) break;
      }
      // Opens all planes again before the data-ran-out return below, so later video writes are not
      // left confined to one plane.
      SetMapMask(program, pc::kAllPlanes);
    }
    if (!read) return;  // the data ran out

    // The next line is found from the start of this one plus SourceBytes. Normalising first keeps
    // the offset at 15 or less, so adding even FFF0h ends at FFFFh without wrapping.
    const FarPointer next =
        Advance(Normalise({Get(program, kSourceSegment), Get(program, kSourceOffset)}), Get(program, kSourceBytes));
    Set(program, kSourceSegment, next.segment);
    Set(program, kSourceOffset, next.offset);
    Set(program, kLineIndex, static_cast<std::uint16_t>(Get(program, kLineIndex) + 1));
    if (--lines_left == 0) return;
  }
}

}  // namespace picshow
