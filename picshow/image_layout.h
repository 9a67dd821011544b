// Where everything lies in the picture program's image (the .EXE after
// its 64-byte header), as offsets in its code segment. The program reads
// its header, palette, messages and tables here and keeps its working
// storage here; the picture builder writes the same layout.
#pragma once

#include <cstdint>

namespace picshow {

// A 16-bit little-endian word at a fixed offset.
struct WordField {
  std::uint16_t offset = 0;
};

// Count words one after another from offset.
struct WordTable {
  std::uint16_t offset = 0;
  std::uint16_t count = 0;
};

// The picture header.
inline constexpr std::uint16_t kEntryJump = 0x0000;  // E9h 9Dh 07h: jmp 07A0h
// 32-bit: bytes of the image from offset 0000h, as the MZ header gives
// them. DOS does not load the header, so the 8086 program takes the end
// of its data from here; the C++ program takes it from the loader.
inline constexpr std::uint16_t kImageLength = 0x0003;
inline constexpr WordField kDataOffset{0x0009};
inline constexpr WordField kWidth{0x000B};
inline constexpr WordField kHeight{0x000D};
inline constexpr WordField kBytesPerLine{0x000F};
inline constexpr WordField kPlanes{0x0011};
inline constexpr WordField kEncoding{0x0013};
inline constexpr std::uint16_t kSignature = 0x001D;  // 25 bytes, not read
inline constexpr std::uint16_t kSignatureBytes = 25;
inline constexpr std::uint16_t kPalette = 0x0036;  // 256 x red, green, blue
inline constexpr std::uint16_t kPaletteEntries = 256;
inline constexpr std::uint16_t kNoCardMessage = 0x0336;  // "$"-terminated
inline constexpr std::uint16_t kWrongCardMessage = 0x0353;

// Working storage.
inline constexpr std::uint16_t kWorkingStorage = 0x036E;
inline constexpr std::uint16_t kWorkingStorageBytes = 1050;
inline constexpr WordField kAdapterKind{0x036E};
inline constexpr WordField kSourceOffset{0x0370};
inline constexpr WordField kSourceSegment{0x0372};
inline constexpr WordField kScreenLines{0x0376};
inline constexpr WordField kScreenBytesPerLine{0x0378};
inline constexpr WordField kVideoSegment{0x037A};
inline constexpr WordTable kLineOffsets{0x037C, 480};
inline constexpr WordField kLineIndex{0x073C};
inline constexpr WordField kClipBytes{0x073E};
inline constexpr WordField kPlaneBytes{0x0740};
inline constexpr WordField kSourceBytes{0x0742};
inline constexpr std::uint16_t kStateBuffer = 0x0744;  // 64 bytes
inline constexpr WordField kSavedTicksLow{0x0784};
inline constexpr WordField kSavedTicksHigh{0x0786};

// The 6845 values R0-R11 for the Hercules card.
inline constexpr std::uint16_t kHerculesTextTable = 0x0788;
inline constexpr std::uint16_t kHerculesGraphicsTable = 0x0794;
inline constexpr std::uint16_t kCrtcTableBytes = 12;

// The display program's code, then zeros holding its stack.
inline constexpr std::uint16_t kCodeStart = 0x07A0;
inline constexpr std::uint16_t kCodeEnd = 0x0D6E;  // first byte after the code
inline constexpr std::uint16_t kStackTop = 0x0F70;

// The data start rule: the stored base, rounded up by what the end of the
// code lies past a paragraph boundary.
inline constexpr std::uint16_t kDataOffsetBase = 0x0F7E;
inline constexpr std::uint16_t kParagraph = 16;
inline constexpr std::uint16_t kDataStart = 0x0F80;

// Encoding 2 is run-length coded data; anything else is raw.
inline constexpr std::uint16_t kRunLengthEncoding = 2;
// A run code has both top bits set; its low six bits count.
inline constexpr std::uint8_t kRunCodeMark = 0xC0;
inline constexpr std::uint8_t kRunCountMask = 0x3F;

}  // namespace picshow
