// Mode set-up for every kind and picture format, the line tables, the
// colours, the Hercules programming and the way back to text.
#include <gtest/gtest.h>

#include "picshow/detect_adapter.h"
#include "picshow/display_modes.h"
#include "tests/picshow_rig.h"

namespace picshow_test {
namespace {

using picshow::Get;

// The fields with defaults are the expected screen geometry. They are read only for accepted
// pictures, so refused cases leave them out.
struct SetUpCase {
  const char* profile;
  std::uint16_t kind;
  // Signed, so that the odd values can be written as they are; the picture's field is an unsigned
  // word.
  std::int16_t planes;
  bool accepted;
  std::uint8_t bios_mode;  // after set-up
  std::uint16_t lines = 0;
  std::uint16_t bytes_per_line = 0;
  std::uint16_t segment = 0;
};

// A refusal must have no effect: the old BIOS mode, the text on the screen and the zero line count
// all have to survive it.
TEST(SetUpMode, EachKindAcceptsItsPicturesAndSetsItsMode) {
  // The plane limits are tried on both sides. An EGA takes 4 and refuses 5, while a VGA changes
  // from mode 12h to 13h between those two. The CGA and the Hercules take one plane only. Zero and
  // negative counts pass as "no more than 4", which holds only while the count is compared as a
  // signed number. The last two rows show that kNoAdapter and the kind 2 are both turned away.
  const std::vector<SetUpCase> cases = {
      {"cga", picshow::kCga, 1, true, 0x06, 200, 80, 0xB800},
      {"cga", picshow::kCga, 4, false, 0x03},
      {"cga", picshow::kCga, 8, false, 0x03},
      {"ega", picshow::kEga, 1, true, 0x10, 350, 80, 0xA000},
      {"ega", picshow::kEga, 4, true, 0x10, 350, 80, 0xA000},
      {"ega", picshow::kEga, 0, true, 0x10, 350, 80, 0xA000},
      {"ega", picshow::kEga, -3, true, 0x10, 350, 80, 0xA000},
      {"ega", picshow::kEga, 5, false, 0x03},
      {"ega", picshow::kEga, 8, false, 0x03},
      {"vga", picshow::kVga, 1, true, 0x12, 480, 80, 0xA000},
      {"vga", picshow::kVga, 3, true, 0x12, 480, 80, 0xA000},
      {"vga", picshow::kVga, 4, true, 0x12, 480, 80, 0xA000},
      {"vga", picshow::kVga, 5, true, 0x13, 200, 320, 0xA000},
      {"vga", picshow::kVga, 8, true, 0x13, 200, 320, 0xA000},
      {"vga", picshow::kVga, -1, true, 0x12, 480, 80, 0xA000},
      {"hercules", picshow::kHercules, 1, true, 0x07, 348, 90, 0xB000},
      {"hercules", picshow::kHercules, 2, false, 0x07},
      {"hercules", picshow::kHercules, 8, false, 0x07},
      {"vga", picshow::kNoAdapter, 8, false, 0x03},
      {"vga", 2, 8, false, 0x03},
  };
  for (const SetUpCase& c : cases) {
    PictureFields fields;
    // -3 becomes FFFDh in the picture's header; compared without a sign it would be 65533 planes
    // and would be refused.
    fields.planes = static_cast<std::uint16_t>(c.planes);
    Rig rig(Profile(c.profile), MakeImage(fields, {}));
    // The kind is set by hand, so these cases do not depend on detection and can pair a machine
    // with any kind.
    picshow::Set(rig.program, picshow::kAdapterKind, c.kind);
    // A copy, not a reference: it has to keep the text as it was before the set-up.
    const std::vector<std::uint8_t> text_before = rig.pc->video().colour_memory;
    const std::string what =
        std::string(c.profile) + " kind " + std::to_string(c.kind) + " planes " + std::to_string(c.planes);
    EXPECT_EQ(picshow::SetUpMode(rig.program), c.accepted) << what;
    EXPECT_EQ(rig.pc->video().bios_mode, c.bios_mode) << what;
    if (!c.accepted) {
      EXPECT_EQ(rig.pc->video().colour_memory, text_before) << what << ": the screen is left alone";
      EXPECT_EQ(Get(rig.program, picshow::kScreenLines), 0) << what;
      continue;
    }
    EXPECT_EQ(Get(rig.program, picshow::kScreenLines), c.lines) << what;
    EXPECT_EQ(Get(rig.program, picshow::kScreenBytesPerLine), c.bytes_per_line) << what;
    EXPECT_EQ(Get(rig.program, picshow::kVideoSegment), c.segment) << what;
  }
}

// Painting finds each screen line through this table, so a wrong entry would put a whole line in
// the wrong place.
TEST(SetUpMode, LineTablesOfEveryMode) {
  struct Case {
    const char* profile;
    std::uint16_t kind;
    std::int16_t planes;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> lines;  // y, offset
  };
  const std::vector<Case> cases = {
      {"cga", picshow::kCga, 1, {{0, 0}, {1, 0x2000}, {2, 80}, {3, 0x2050}, {198, 7920}, {199, 0x2000 + 7920}}},
      {"ega", picshow::kEga, 4, {{0, 0}, {1, 80}, {349, 80 * 349}}},
      {"vga", picshow::kVga, 4, {{0, 0}, {1, 80}, {479, 80 * 479}}},
      {"vga", picshow::kVga, 8, {{0, 0}, {1, 320}, {199, 320 * 199}}},
      {"hercules",
       picshow::kHercules,
       1,
       {{0, 0}, {1, 0x2000}, {2, 0x4000}, {3, 0x6000}, {4, 90}, {5, 0x205A}, {347, 0x6000 + 90 * 86}}},
  };
  for (const Case& c : cases) {
    PictureFields fields;
    fields.planes = static_cast<std::uint16_t>(c.planes);
    Rig rig(Profile(c.profile), MakeImage(fields, {}));
    picshow::Set(rig.program, picshow::kAdapterKind, c.kind);
    ASSERT_TRUE(picshow::SetUpMode(rig.program)) << c.profile;
    for (const auto& [y, offset] : c.lines) {
      EXPECT_EQ(picshow::GetEntry(rig.program, picshow::kLineOffsets, y), offset) << c.profile << " line " << y;
    }
    const std::uint16_t lines = Get(rig.program, picshow::kScreenLines);
    // The table is of one fixed size for every mode, so the entry after the last line may be
    // looked at only where the mode leaves room for it.
    if (lines < picshow::kLineOffsets.count) {
      EXPECT_EQ(picshow::GetEntry(rig.program, picshow::kLineOffsets, lines), 0) << c.profile << ": only its lines";
    }
  }
}

// Eight bits are cut to four levels that change at 34h, 78h and BCh. Each pair of values stands on
// either side of one of these edges.
TEST(LoadEgaPalette, ComponentLevelsAtTheirEdges) {
  struct Case {
    std::uint8_t component;
    std::uint8_t red_bits;
  };
  for (const Case& c : std::vector<Case>{{0x00, 0x00},
                                         {0x33, 0x00},
                                         {0x34, 0x20},
                                         {0x77, 0x20},
                                         {0x78, 0x04},
                                         {0xBB, 0x04},
                                         {0xBC, 0x24},
                                         {0xFF, 0x24}}) {
    // In rgbRGB the weak red bit is 20h and the strong one 04h, so the levels run 00h, 20h, 04h,
    // 24h. The weak bit alone is the darker step.
    EXPECT_EQ(picshow::EgaColourOf(c.component, 0, 0), c.red_bits) << std::hex << int{c.component};
    // Green's two bits lie one place below red's and blue's two places below, so shifting the red
    // answer gives theirs: 24h becomes 12h and 09h.
    EXPECT_EQ(picshow::EgaColourOf(0, c.component, 0), c.red_bits >> 1) << std::hex << int{c.component};
    EXPECT_EQ(picshow::EgaColourOf(0, 0, c.component), c.red_bits >> 2) << std::hex << int{c.component};
  }
}

TEST(LoadEgaPalette, TextColoursGiveTheStandardRegisters) {
  // Entries 0-15 of the built image hold the text colours; as rgbRGB they
  // are the EGA's default palette, brown included.
  PictureFields fields;
  fields.planes = 4;
  Rig rig(Profile("ega"), MakeImage(fields, {}));
  picshow::Set(rig.program, picshow::kAdapterKind, picshow::kEga);
  ASSERT_TRUE(picshow::SetUpMode(rig.program));
  // Entry 6 is the odd one out: 14h, with weak green, gives brown where 06h would give a dark
  // yellow.
  const std::array<std::uint8_t, 16> expected = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  // A changed entry shows that the registers were loaded, not left at their defaults.
  picshow::Set(rig.program, picshow::WordField{picshow::kPalette}, 0x8080);
  picshow::LoadEgaPalette(rig.program);
  // The changed word sets red and green of entry 0 to 80h and leaves blue 0. 80h lies between 78h
  // and BBh, so each gets its strong bit: 04h | 02h = 06h.
  EXPECT_EQ(rig.pc->video().palette.registers[0], 0x06);
  // Begins at 1 because entry 0 was changed on purpose just above.
  for (std::size_t i = 1; i < expected.size(); ++i) EXPECT_EQ(rig.pc->video().palette.registers[i], expected[i]) << i;
}

TEST(LoadDacPalette, AllEntriesAtSixBits) {
  Rig rig(Profile("vga"));
  for (int i = 0; i < 256; ++i) {
    for (int component = 0; component < 3; ++component) {
      // The XOR gives the three components of an entry different values, so swapped components or
      // a shifted entry cannot pass unnoticed.
      rig.pc->WriteByte(rig.program.code_segment, static_cast<std::uint16_t>(picshow::kPalette + 3 * i + component),
                        static_cast<std::uint8_t>(i ^ (component * 0x55)));
    }
  }
  picshow::Set(rig.program, picshow::kAdapterKind, picshow::kVga);
  // The palette bytes have to be in place before this call, since setting up mode 13h is also what
  // loads the DAC here.
  ASSERT_TRUE(picshow::SetUpMode(rig.program));
  const pc::VgaDac& dac = rig.pc->video().dac;
  EXPECT_EQ(dac.pixel_mask, 0xFF);
  for (int i = 0; i < 256; ++i) {
    for (int component = 0; component < 3; ++component) {
      // The DAC keeps six bits, so the low two are dropped: entry 255, component 1 is FFh ^ 55h =
      // AAh, stored as 2Ah. An ASSERT stops at the first wrong component instead of reporting up
      // to 768.
      ASSERT_EQ(dac.entries[static_cast<std::size_t>(i)][static_cast<std::size_t>(component)],
                (i ^ (component * 0x55)) >> 2)
          << "entry " << i << " component " << component;
    }
  }
}

TEST(ProgramHercules, GraphicsSetUpClearsExactlyTheFirstPage) {
  PictureFields fields;
  fields.planes = 1;
  Rig rig(Profile("hercules"), MakeImage(fields, {}));
  // A fill that is neither zero nor a blank, so that every byte cleared, and every byte left
  // alone, can be counted.
  std::fill(rig.pc->video().mono_memory.begin(), rig.pc->video().mono_memory.end(), 0xAA);
  picshow::Set(rig.program, picshow::kAdapterKind, picshow::kHercules);
  ASSERT_TRUE(picshow::SetUpMode(rig.program));
  const auto& memory = rig.pc->video().mono_memory;
  EXPECT_EQ(std::count(memory.begin(), memory.begin() + 0x8000, 0), 0x8000);
  // The second half may be the memory of a colour card next to this one, so the set-up must not
  // write there.
  EXPECT_EQ(std::count(memory.begin() + 0x8000, memory.end(), 0xAA), 0x8000);
  const pc::HerculesCard& card = rig.pc->video().hercules;
  // Graphics are allowed but the second page is not, which keeps the card out of the segment at
  // B800h.
  EXPECT_EQ(card.config, 0x01);
  EXPECT_EQ(card.mode_control, 0x0A) << "graphics, video on";
  // These are the CRTC's first twelve registers, and they agree with the 720 by 348 picture: 2Dh =
  // 45 columns of two bytes make 90 bytes a line, and 57h = 87 rows of 4 lines (register 9 holds
  // 3, one less) make 348.
  const std::array<std::uint8_t, 12> graphics = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0, 0};
  EXPECT_TRUE(std::equal(graphics.begin(), graphics.end(), card.crtc.begin()));
  // Whatever the programming does with interrupts, it must leave them on, or the machine's clock
  // tick would stop.
  EXPECT_TRUE(rig.pc->interrupts_enabled());
}

// A plain monochrome card answers at the same ports but shows no retrace, so waiting for the bit
// has to give up after a set number of polls.
TEST(ProgramHercules, EndsOnACardWhoseRetraceBitNeverMoves) {
  Rig rig(Profile("mono"));
  const std::uint64_t before_us = rig.pc->now_us();
  picshow::ProgramHercules(rig.program, 0x20, picshow::kHerculesTextTable, 0x0720, 0x10);
  // The mode asked for, 20h, comes out with the video bit 08h added: the screen is switched back
  // on even when the wait ran out.
  EXPECT_EQ(rig.pc->video().hercules.mode_control, 0x28);
  EXPECT_TRUE(rig.pc->interrupts_enabled());
  EXPECT_LE(rig.pc->now_us() - before_us, 2 * picshow::kRetracePolls + 64);
}

// Each case goes into graphics first, so that the way back starts from the state a shown picture
// leaves behind.
TEST(RestoreTextMode, EachKindGoesBackToItsText) {
  struct Case {
    const char* profile;
    std::uint16_t kind;
    std::int16_t planes;
    std::uint8_t mode;
  };
  for (const Case& c : std::vector<Case>{{"vga", picshow::kVga, 8, 0x03},
                                         {"vga", picshow::kVga, 4, 0x03},
                                         {"ega", picshow::kEga, 4, 0x03},
                                         {"cga", picshow::kCga, 1, 0x03},
                                         {"hercules", picshow::kHercules, 1, 0x07}}) {
    PictureFields fields;
    fields.planes = static_cast<std::uint16_t>(c.planes);
    Rig rig(Profile(c.profile), MakeImage(fields, {}));
    picshow::Set(rig.program, picshow::kAdapterKind, c.kind);
    ASSERT_TRUE(picshow::SetUpMode(rig.program)) << c.profile;
    picshow::RestoreTextMode(rig.program);
    EXPECT_EQ(rig.pc->video().bios_mode, c.mode) << c.profile;
    // The BIOS mode of a Hercules reads 07h in graphics as well, so the check above says little
    // here. The card's own registers and its memory have to show that text is back.
    if (c.kind == picshow::kHercules) {
      EXPECT_EQ(rig.pc->video().hercules.config, 0x00);
      EXPECT_FALSE(pc::HerculesShowsGraphics(rig.pc->video().hercules));
      // Samples the 16 KB from B000h on rather than reading it all: words 0, 3FFh, 7FEh and so on
      // to 1FF8h. A blank is a space with attribute 07h.
      for (std::uint16_t word = 0; word < 0x2000; word += 0x3FF) {
        EXPECT_EQ(pc::ReadWord(*rig.pc, 0xB000, static_cast<std::uint16_t>(2 * word)), 0x0720) << word;
      }
    }
  }
}

}  // namespace
}  // namespace picshow_test
