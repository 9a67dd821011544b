// Putting the adapter into a mode that can show the picture: the mode
// table of each kind, its line table, the colours, the Hercules register
// programming, and the way back to text.
#pragma once

#include <cstdint>

#include "pc/machine/hercules_card.h"
#include "pc/machine/video.h"
#include "pc/video_modes.h"
#include "picshow/program_image.h"

namespace picshow {

// A mode the program sets up: its lines, the bytes of a line (of one
// plane), the video segment, and how many banks the lines interleave over.
struct DisplayMode {
  std::uint8_t bios_mode = 0;  // 0 for the Hercules card, programmed directly
  std::uint16_t lines = 0;
  std::uint16_t bytes_per_line = 0;
  std::uint16_t segment = 0;
  std::uint16_t banks = 1;  // a power of two; line y lies in bank y mod banks
};

// Banks lie this far apart.
inline constexpr std::uint16_t kBankBytes = 0x2000;

inline constexpr DisplayMode kCgaMode{pc::kCgaGraphicsMode, 200, 80, pc::kColourSegment, 2};
inline constexpr DisplayMode kEgaMode{pc::kEgaGraphicsMode, 350, 80, pc::kPlanarSegment, 1};
inline constexpr DisplayMode kVgaPlanarMode{pc::kVgaPlanarMode, 480, 80, pc::kPlanarSegment, 1};
inline constexpr DisplayMode kVgaByteMode{pc::kVgaByteMode, 200, 320, pc::kPlanarSegment, 1};
inline constexpr DisplayMode kHerculesMode{0x00, 348, 90, pc::kMonoSegment, 4};

// The Hercules card's programming: graphics with the first page, 32 KB,
// cleared; text with blinking and a 16 KB page of blanks.
inline constexpr std::uint8_t kHerculesGraphicsControl = pc::kHerculesGraphics;
inline constexpr std::uint8_t kHerculesTextControl = pc::kTextBlink;
inline constexpr std::uint8_t kForbidGraphics = 0x00;  // no configuration switch set
inline constexpr std::uint16_t kHerculesPageWords = 0x4000;
inline constexpr std::uint16_t kTextPageWords = 0x2000;

// Sets the mode for AdapterKind and Planes, fills LineOffsets and the
// screen values, loads the colours. False (refused, screen untouched) when
// the kind cannot show such a picture.
bool SetUpMode(Program& program);

// Mode control value (video enable clear), a CRTC table of the image, and
// the words to fill B000h:0000h with. Runs with interrupts disabled until
// the video is on again.
void ProgramHercules(Program& program, std::uint8_t mode_control, std::uint16_t crtc_table, std::uint16_t fill_word,
                     std::uint16_t fill_words);

// Palette entries 0-15 into the EGA palette registers, as rgbRGB.
void LoadEgaPalette(Program& program);
// All 256 entries into the VGA colour registers.
void LoadDacPalette(Program& program);

// The 6-bit rgbRGB value of an entry's three 8-bit components.
std::uint8_t EgaColourOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Text again: 80x25 colour, or the Hercules card's text mode.
void RestoreTextMode(Program& program);

// How many polls each retrace wait of ProgramHercules makes at most: a
// 16-bit loop count, far longer than a 20 ms frame at any bus speed.
inline constexpr std::uint32_t kRetracePolls = 0xFFFF;

}  // namespace picshow
