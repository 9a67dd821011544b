// Adapter detection over every machine profile and every mode its BIOS
// can be in, and over the variations of hardware the probes tell apart.
#include <gtest/gtest.h>

#include <functional>

#include "pc/machine/video_bios.h"
#include "picshow/detect_adapter.h"
#include "picshow/pc_services.h"
#include "tests/picshow_rig.h"

namespace picshow_test {
namespace {

using picshow::DetectAdapter;

// One machine, the BIOS mode it is put in, and the kind detection must answer. The text in what
// labels a failure.
struct DetectCase {
  const char* profile;
  std::uint8_t mode;
  std::uint16_t kind;
  const char* what;
  // Alters the profile before the machine is built from it; null leaves the profile as it is.
  std::function<void(pc::MachineProfile&)> change = nullptr;
};

// Gives a card the moving retrace bit of a Hercules, so a machine that is otherwise unchanged is
// told apart by that bit alone.
void WithHerculesRetrace(pc::MachineProfile& p) { p.mono_status = pc::MonoStatus::kRetrace; }

// Detection must give the same kind whichever colour mode the card happens to be in. In mode 07h
// the answer hangs on the mono status port: the same VGA or EGA counts as no adapter, or as a
// Hercules once its retrace bit moves.
TEST(DetectAdapter, EveryProfileInEveryModeItsBiosSets) {
  const std::vector<DetectCase> cases = {
      {"vga", 0x03, picshow::kVga, "VGA in colour text"},
      {"vga", 0x06, picshow::kVga, "VGA in CGA graphics"},
      {"vga", 0x07, picshow::kNoAdapter, "VGA in mono text, no retrace bit"},
      {"vga", 0x10, picshow::kVga, "VGA in EGA graphics"},
      {"vga", 0x12, picshow::kVga, "VGA in 640x480"},
      {"vga", 0x13, picshow::kVga, "VGA in 320x200"},
      {"vga", 0x07, picshow::kHercules, "VGA in mono text with a retrace bit", WithHerculesRetrace},
      {"ega", 0x03, picshow::kEga, "EGA in colour text"},
      {"ega", 0x06, picshow::kEga, "EGA in CGA graphics"},
      {"ega", 0x10, picshow::kEga, "EGA in its graphics"},
      {"ega", 0x07, picshow::kNoAdapter, "EGA in mono text"},
      {"ega", 0x07, picshow::kHercules, "EGA in mono text with a retrace bit", WithHerculesRetrace},
      {"mcga", 0x03, picshow::kCga, "MCGA: 13h without 12h, no EGA modes"},
      {"mcga", 0x06, picshow::kCga, "MCGA in CGA graphics"},
      {"cga", 0x03, picshow::kCga, "CGA in text"},
      {"cga", 0x06, picshow::kCga, "CGA in graphics"},
      {"hercules", 0x07, picshow::kHercules, "Hercules"},
      {"hercules", 0x07, picshow::kHercules, "Hercules beside a CGA",
       [](pc::MachineProfile& p) { p.colour_memory_bytes = 0x4000; }},
      {"mono", 0x07, picshow::kNoAdapter, "monochrome adapter"},
      {"mono", 0x07, picshow::kNoAdapter, "monochrome adapter beside a CGA",
       [](pc::MachineProfile& p) { p.colour_memory_bytes = 0x4000; }},
      {"none", 0x03, picshow::kNoAdapter, "no video memory at all"},
      // The mode table decides between the kinds when the state service is there.
      {"vga", 0x03, picshow::kCga, "13h without 12h (an MCGA)",
       [](pc::MachineProfile& p) {
         // The table has one bit per mode, lowest bit first, eight modes to a byte. 7Fh marks
         // modes 00h-06h, and 0Ah in the third byte marks 11h and 13h. With 12h missing, 13h alone
         // does not make a VGA.
         p.mode_table = {0x7F, 0x00, 0x0A};
       }},
      {"vga", 0x03, picshow::kEga, "12h without 13h: still an EGA-class card",
       [](pc::MachineProfile& p) {
         // Marks 00h-07h, 0Dh-0Fh and 10h-12h. Bit 3 of the last byte, mode 13h, is clear, so the
         // card falls back to the EGA kind.
         p.mode_table = {0xFF, 0xE0, 0x07};
       }},
      {"vga", 0x03, picshow::kEga, "0Fh and 10h only",
       [](pc::MachineProfile& p) {
         // Marks 0Dh, 0Eh, 0Fh and 10h beside the old modes: the pair 0Fh and 10h is enough for an
         // EGA.
         p.mode_table = {0xFF, 0xE0, 0x01};
       }},
      {"vga", 0x03, picshow::kCga, "10h without 0Fh",
       [](pc::MachineProfile& p) {
         // 60h is bits 5 and 6, modes 0Dh and 0Eh. Bit 7, mode 0Fh, is clear, so 10h on its own is
         // not taken for an EGA.
         p.mode_table = {0xFF, 0x60, 0x01};
       }},
      {"vga", 0x07, picshow::kNoAdapter, "mode 07h marked, no retrace bit",
       [](pc::MachineProfile& p) {
         // Only bit 7 of the first byte is set, mode 07h. The current mode is marked, so the
         // status port has the last word, and this VGA has no moving bit.
         p.mode_table = {0x80, 0x00, 0x00};
       }},
      {"vga", 0x07, picshow::kCga, "mode 07h not marked: the table decides",
       [](pc::MachineProfile& p) {
         // The reverse: 00h-06h are marked but not 07h. The machine is in mode 07h, yet the
         // retrace probe does not decide, and the modes left in the table add up to a CGA.
         p.mode_table = {0x7F, 0x00, 0x00};
       }},
  };
  for (const DetectCase& c : cases) {
    pc::MachineProfile profile = Profile(c.profile);
    // Must come before the rig, which builds the machine from the finished profile.
    if (c.change) c.change(profile);
    Rig rig(profile);
    // A machine that already starts in the wanted mode is left untouched, so detection is also
    // tried on the state it starts up in.
    if (rig.pc->video().bios_mode != c.mode) {
      ASSERT_TRUE(pc::SetVideoMode(rig.pc->video(), c.mode)) << c.what;
    }
    // Checked first, so that a wrong kind below can be told from a wrong starting mode.
    EXPECT_EQ(picshow::CurrentBiosMode(rig.program), c.mode) << c.what;
    EXPECT_EQ(DetectAdapter(rig.program), c.kind) << c.what << " (" << c.profile << ", mode " << int{c.mode} << ")";
  }
}

TEST(DetectAdapter, StateInformationLandsInTheWorkingStorage) {
  Rig rig(Profile("vga"));
  DetectAdapter(rig.program);
  // The state buffer opens with a far pointer to the BIOS's table of modes, offset first and
  // segment two bytes later. Detection follows this pointer, so both words must have landed in the
  // program's own storage.
  EXPECT_EQ(rig.Word({picshow::kStateBuffer}), pc::kFunctionalityTableOffset);
  EXPECT_EQ(rig.Word({static_cast<std::uint16_t>(picshow::kStateBuffer + 2)}), pc::kVideoRomSegment);
}

TEST(HerculesPresent, GivesUpWithinATickAndRecordsIt) {
  for (const char* name : {"mono", "hercules"}) {
    Rig rig(Profile(name));
    // Time here is the machine's own, not the host's, so the limit below does not depend on how
    // fast the test runs.
    const std::uint64_t before_us = rig.pc->now_us();
    const bool present = picshow::HerculesPresent(rig.program);
    EXPECT_EQ(present, std::string(name) == "hercules") << name;
    // The monochrome card is the hard case: its bit never moves, so only the tick count can end
    // the polling.
    EXPECT_LE(rig.pc->now_us() - before_us, 2 * pc::kTickUs) << name;
    const std::uint32_t saved =
        (std::uint32_t{rig.Word(picshow::kSavedTicksHigh)} << 16) | rig.Word(picshow::kSavedTicksLow);
    EXPECT_NE(saved, 0u) << name;
    // The subtraction is unsigned: a saved count later than the present one would wrap to a huge
    // number and fail too.
    EXPECT_LE(rig.pc->ticks() - saved, 1u) << name;
  }
}

TEST(HerculesPresent, SeesTheBitEvenWhenPollingStartsInRetrace) {
  // Starting 10 µs into a frame puts the first poll inside retrace, so the bit has to be seen to
  // change from low to high. Each read of the port below moves the clock, and the loop needs a
  // step that lands on exactly 10.
  Rig rig(Profile("hercules"));
  // Retrace (bit 7 low) lasts the first 1.25 ms of each 20 ms frame.
  while (rig.pc->now_us() % pc::kFramePeriodUs != 10) rig.pc->In(0x3B0);
  EXPECT_TRUE(picshow::HerculesPresent(rig.program));
}

// Memory counts as present only if a pattern written to it reads back. The words are not put back
// afterwards, so a caller must expect the start of the screen to be overwritten.
TEST(MemoryPresent, FindsOnlyMemoryThatAnswersAndLeavesThePattern) {
  struct Case {
    const char* profile;
    std::uint16_t segment;
    bool present;
  };
  for (const Case& c : std::vector<Case>{{"cga", 0xB800, true},
                                         {"cga", 0xB000, false},
                                         {"mono", 0xB000, true},
                                         {"mono", 0xB800, false},
                                         {"hercules", 0xB800, false},  // second page not enabled
                                         {"none", 0xB000, false},
                                         {"none", 0xB800, false}}) {
    Rig rig(Profile(c.profile));
    EXPECT_EQ(picshow::MemoryPresent(rig.program, c.segment), c.present) << c.profile << " " << std::hex << c.segment;
    if (c.present) {
      // The pattern alternates, 55AAh in even words and AA55h in odd ones. Byte 30 is word 15, the
      // last of the sixteen, and so holds AA55h.
      EXPECT_EQ(pc::ReadWord(*rig.pc, c.segment, 0), 0x55AA);
      EXPECT_EQ(pc::ReadWord(*rig.pc, c.segment, 2), 0xAA55);
      EXPECT_EQ(pc::ReadWord(*rig.pc, c.segment, 30), 0xAA55);
      // Byte 32 is word 16, just past the pattern, and still holds a blank with attribute 07h.
      EXPECT_EQ(pc::ReadWord(*rig.pc, c.segment, 32), 0x0720) << "the 17th word is left alone";
    }
  }
}

TEST(MemoryPresent, ASingleBadWordMeansAbsent) {
  // A 4 KB card mirrored nowhere: a segment whose 16th word lies past its end.
  pc::MachineProfile profile = Profile("mono");
  // 30 bytes hold words 0 to 14, so fifteen words read back correctly and only the one at offset
  // 30 fails. A probe that stopped a word early would wrongly find the memory.
  profile.mono_memory_bytes = 30;
  Rig rig(profile);
  EXPECT_FALSE(picshow::MemoryPresent(rig.program, 0xB000));
}

}  // namespace
}  // namespace picshow_test
