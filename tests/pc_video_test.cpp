// The emulated PC's video hardware and services as the picture program
// meets them: ports, memory planes, the BIOS, the keyboard, DOS, and the
// picture each mode puts on the monitor.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pc/machine/dos_loader.h"
#include "pc/machine/machine.h"
#include "pc/machine/video_bios.h"
#include "pc/machine/video_picture.h"
#include "platform/headless/headless_console.h"
#include "platform/machine_console.h"
#include "platform/program_exit.h"

namespace platform {
namespace {

// Drives emulated PCs through ports, memory writes and software interrupts, then checks the device
// state, the registers handed back, or the frame or text the monitor would show. The machines sit
// on a headless console wrapped in a MachineConsole, and the keyboard tests feed that console a
// fixed list of keys. Running out of keys and leaving through DOS both surface as exceptions,
// which the tests catch or expect. Time in the machine moves as ports are read, so the timing test
// polls a port to let it pass. The last test needs no machine: it cuts the load image out of an
// EXE built by hand.
pc::MachineProfile Named(const char* name) { return pc::FindMachineProfile(name).value(); }

TEST(VgaDac, WriteIndexThenThreeComponentsPerEntryAndThePixelMask) {
  HeadlessConsole console;
  platform::MachineConsole display(console);
  pc::PcMachine pc(Named("vga"), display);
  pc::SetVideoMode(pc.video(), 0x13);
  pc.Out(0x3C8, 200);
  // One index serves six writes, since the DAC steps to the next entry after each third component.
  // Widening repeats the top bits below: 32 becomes 32 * 4 + 2 = 130, or 82h.
  for (const int v : {63, 0, 32, 1, 2, 3}) pc.Out(0x3C9, static_cast<std::uint8_t>(v));  // entries 200 and 201
  EXPECT_EQ(pc::DacColour(pc.video().dac, 200), 0xFF0082u) << "6 bits widened: 32 -> 82h";
  EXPECT_EQ(pc::DacColour(pc.video().dac, 201), 0x04080Cu);
  pc.Out(0x3C7, 201);
  // The port gives back the 6-bit value as written, not the widened one.
  EXPECT_EQ(pc.In(0x3C9), 1);
  EXPECT_EQ(pc.In(0x3C9), 2);
  // One address register: a read index fetches its entry and steps on, so
  // data written next lands one entry further.
  pc.Out(0x3C7, 200);
  // Only two components of entry 201 were read above; writing the index again restarts the count,
  // so 5 lands in red and not in blue.
  for (const int v : {5, 6, 7}) pc.Out(0x3C9, static_cast<std::uint8_t>(v));
  EXPECT_EQ(pc::DacColour(pc.video().dac, 200), 0xFF0082u) << "the read entry is left alone";
  EXPECT_EQ(pc::DacColour(pc.video().dac, 201), 0x14181Cu) << "the next one takes the write";
  // The mask is applied to the pixel value before the lookup: F1h and 0Fh give 01h.
  pc.Out(0x3C6, 0x0F);
  EXPECT_EQ(pc::DacColour(pc.video().dac, 0xF1), pc::DacColour(pc.video().dac, 0x01)) << "masked to the low four bits";
  // An EGA has no DAC: the ports float.
  pc::PcMachine ega(Named("ega"), display);
  EXPECT_EQ(ega.In(0x3C6), 0xFF);
}

TEST(VgaSequencer, MapMaskChoosesThePlanesAWriteReaches) {
  HeadlessConsole console;
  platform::MachineConsole display(console);
  pc::PcMachine pc(Named("vga"), display);
  pc::SetVideoMode(pc.video(), 0x12);
  pc.Out(0x3C4, 0x02);
  // 05h has bits 0 and 2 set, so the one write below lands at offset 10 of planes 0 and 2.
  pc.Out(0x3C5, 0x05);
  pc.WriteByte(0xA000, 10, 0xAB);
  // Kept as a reference across the next mode set, so the last check reads the live planes.
  const auto& planes = pc.video().planes.planes;
  EXPECT_EQ(planes[0][10], 0xAB);
  EXPECT_EQ(planes[1][10], 0x00);
  EXPECT_EQ(planes[2][10], 0xAB);
  EXPECT_EQ(planes[3][10], 0x00);
  pc::SetVideoMode(pc.video(), 0x13);
  EXPECT_EQ(pc.video().sequencer.map_mask, 0x0F) << "a mode set resets the mask";
  // Chain-4 takes the plane from the low two bits of the offset: 321 = 4 * 80 + 1 is plane 1, byte
  // 80. The old mask 05h would have kept the write out of that plane.
  pc.WriteByte(0xA000, 321, 0x42);
  EXPECT_EQ(pc.ReadByte(0xA000, 321), 0x42) << "chain-4: bytes lie one after another";
  EXPECT_EQ(planes[1][80], 0x42);
}

TEST(VideoPicture, EachGraphicsModeAsTheMonitorShowsIt) {
  HeadlessConsole console;
  platform::MachineConsole display(console);
  {
    pc::PcMachine pc(Named("vga"), display);
    pc::SetVideoMode(pc.video(), 0x12);
    // Pixel 0 of line 1: colour 5 (planes 0 and 2), through palette register 5 and the DAC.
    pc.Out(0x3C4, 0x02);
    pc.Out(0x3C5, 0x05);
    pc.WriteByte(0xA000, 80, 0x80);
    const pc::PixelFrame frame = pc::PictureOfVideo(pc.video()).value();
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
    EXPECT_EQ(frame.pixels[640], 0xAA00AAu) << "magenta";
    // Only the palette register changes, not the memory: the same pixel now looks up DAC entry
    // 3Eh.
    pc.video().palette.registers[5] = 0x3E;
    EXPECT_EQ(pc::PictureOfVideo(pc.video())->pixels[640], 0xFFFF55u) << "register 5 now yellow";
  }
  {
    pc::PcMachine pc(Named("ega"), display);
    pc::SetVideoMode(pc.video(), 0x10);
    // 40h is the second bit from the left, so pixel 1 is lit. No map mask was set, so the write
    // reaches every plane the mode set enabled.
    pc.WriteByte(0xA000, 0, 0x40);  // all four planes: colour 15
    // 14h sets the weak green bit (55h) and the strong red bit (AAh), which add up to AA5500h.
    pc.video().palette.registers[15] = 0x14;
    const pc::PixelFrame frame = pc::PictureOfVideo(pc.video()).value();
    EXPECT_EQ(frame.height, 350);
    EXPECT_EQ(frame.pixels[1], 0xAA5500u) << "rgbRGB 14h is brown";
  }
  {
    pc::PcMachine pc(Named("cga"), display);
    pc::SetVideoMode(pc.video(), 0x06);
    pc.WriteByte(0xB800, 0x2000 + 80, 0x01);  // line 3, pixel 7
    const pc::PixelFrame frame = pc::PictureOfVideo(pc.video()).value();
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 200);
    EXPECT_EQ(frame.pixels[3 * 640 + 7], 0xFFFFFFu);
    // Exactly one white pixel shows that the byte lit nothing elsewhere.
    EXPECT_EQ(std::count(frame.pixels.begin(), frame.pixels.end(), 0xFFFFFFu), 1);
  }
  {
    pc::PcMachine pc(Named("hercules"), display);
    // Graphics and the second page must be allowed here before the mode port can ask for them.
    pc.Out(0x3BF, 0x03);
    pc.Out(0x3B8, 0x0A);
    pc.WriteByte(0xB000, 0x6000 + 90, 0x80);  // line 7, pixel 0
    const pc::PixelFrame frame = pc::PictureOfVideo(pc.video()).value();
    EXPECT_EQ(frame.width, 720);
    EXPECT_EQ(frame.height, 348);
    EXPECT_EQ(frame.pixels[7 * 720], 0xAAAAAAu) << "a lit dot at normal intensity";
    pc.Out(0x3B8, 0x8A);
    EXPECT_EQ(pc::PictureOfVideo(pc.video())->pixels[7 * 720], 0u) << "page 1 is shown now";
    pc.Out(0x3B8, 0x02);
    pc.Out(0x3B8, 0x0A);
    // The mode port was last given 0Ah and still asks for graphics; withdrawing the permission
    // alone must bring text back.
    pc.Out(0x3BF, 0x00);
    EXPECT_FALSE(pc::PictureOfVideo(pc.video())) << "graphics not allowed: text";
  }
}

TEST(VideoPicture, TextModesShowTheirTextMemory) {
  HeadlessConsole console;
  platform::MachineConsole display(console);
  struct Case {
    const char* profile;
    std::uint8_t mode;
    std::uint16_t segment;
  };
  for (const Case& c : std::vector<Case>{{"vga", 0x03, 0xB800}, {"vga", 0x07, 0xB000}, {"hercules", 0x07, 0xB000}}) {
    pc::PcMachine pc(Named(c.profile), display);
    pc::SetVideoMode(pc.video(), c.mode);
    pc.WriteByte(c.segment, 0, 'A');
    EXPECT_FALSE(pc::PictureOfVideo(pc.video())) << c.profile;
    const auto text = pc::TextOfVideo(pc.video());
    ASSERT_TRUE(text) << c.profile;
    EXPECT_EQ((*text)[0], 'A') << c.profile;
    // The test wrote only the character, so this attribute, light grey on black, comes from the
    // mode set.
    EXPECT_EQ((*text)[1], 0x07) << c.profile;
  }
}

TEST(PcMachine, KeyWaitShowsTheScreenAndTakesOneWholeKey) {
  // A zero byte announces an extended key whose scan code follows, so these three bytes are two
  // keys: Up (72) and q.
  HeadlessConsole console({0x00, 72, 'q'});
  platform::MachineConsole display(console);
  pc::PcMachine pc(Named("vga"), display);
  pc::SetVideoMode(pc.video(), 0x13);
  pc::CpuRegisters registers;
  pc.Interrupt(0x16, registers);
  EXPECT_EQ(registers.ax, 72 << 8) << "Up: a scan code and no character";
  ASSERT_TRUE(console.console().LastPixels());
  EXPECT_EQ(console.console().LastPixels()->width, 320);
  // AH still holds the scan code 48h from the last answer and would be taken as the function
  // number, so AX is cleared to ask for function 00h again.
  registers.ax = 0;
  pc.Interrupt(0x16, registers);
  EXPECT_EQ(registers.ax, 'q');
  pc::SetVideoMode(pc.video(), 0x03);
  registers.ax = 0;
  // With the key list used up, a wait ends the program instead of blocking the test.
  EXPECT_THROW(pc.Interrupt(0x16, registers), ProgramExit) << "no keys left";
  EXPECT_TRUE(console.console().AttachedText()) << "text modes attach their text";
}

TEST(PcMachine, KeyboardFunctionsAnswerAsAnEnhancedBiosDoes) {
  // Function 00h drops the enhanced keyboard's additions (F11 85h, F12
  // 86h) and waits on; function 10h returns them. A lone E0h is a
  // character (alpha), not a prefix.
  struct Case {
    std::uint8_t function;
    std::vector<std::uint8_t> keys;
    std::vector<std::uint16_t> answers;  // AX of each read until the keys run out
  };
  const std::vector<Case> cases = {
      {0x00, {0x00, 0x85, 'x'}, {'x'}},
      {0x00, {0x00, 0x86, 0x00, 0x48}, {0x4800}},
      {0x00, {0x00, 0x85, 0x00, 0x86}, {}},
      {0x00, {0x00, 0x3B, 0x00, 0x44, 0x00, 0x0F}, {0x3B00, 0x4400, 0x0F00}},
      {0x10, {0x00, 0x85, 0x00, 0x86, 0x00, 0x3B}, {0x8500, 0x8600, 0x3B00}},
      {0x00, {0xE0, 'x'}, {0x00E0, 'x'}},
      {0x10, {0xE0, 0x00, 0x48}, {0x00E0, 0x4800}},
  };
  for (const Case& c : cases) {
    HeadlessConsole console(c.keys);
    platform::MachineConsole display(console);
    pc::PcMachine pc(Named("vga"), display);
    std::vector<std::uint16_t> answers;
    try {
      // The loop has no exit of its own: it ends when the read after the last key throws
      // ProgramExit.
      for (;;) {
        pc::CpuRegisters registers;
        registers.ax = static_cast<std::uint16_t>(c.function << 8);
        pc.Interrupt(0x16, registers);
        answers.push_back(registers.ax);
      }
    } catch (const ProgramExit&) {
    }
    std::string keys;
    for (const std::uint8_t key : c.keys) keys += " " + std::to_string(key);
    // The braces turn the byte into an int, which would otherwise print as a character.
    EXPECT_EQ(answers, c.answers) << "function " << int{c.function} << ", keys" << keys;
  }
}

TEST(PcMachine, DosWritesDollarStringsAndExitsWithTheirReport) {
  HeadlessConsole console;
  platform::MachineConsole display(console);
  pc::PcMachine pc(Named("vga"), display);
  const std::string message = "Hello\r\n$ignored";
  for (std::size_t i = 0; i < message.size(); ++i) pc.WriteByte(0x2000, static_cast<std::uint16_t>(i), message[i]);
  pc::CpuRegisters registers;
  registers.ax = 0x0900;
  // DX stays 0, so DS:DX points at 2000:0000, where the message was written.
  registers.ds = 0x2000;
  pc.Interrupt(0x21, registers);
  EXPECT_EQ(pc.dos_output(), "Hello\r\n");
  // AH 4Ch is the DOS exit and AL carries the code, here 2.
  registers.ax = 0x4C02;
  try {
    pc.Interrupt(0x21, registers);
    FAIL() << "exit returned";
  } catch (const pc::DosExit& exit) {
    EXPECT_EQ(exit.code, 2);
    EXPECT_EQ(exit.output, "Hello\r\n");
  }
  // On a console, the DOS exit ends the program with that report.
  try {
    // RunOnMachine turns the machine's DosExit into a ProgramExit. The registers still ask for
    // exit 2, and the output gathered so far is reported again.
    RunOnMachine([&]() -> int {
      pc.Interrupt(0x21, registers);
      return 0;
    });
    FAIL() << "exit returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 2);
    EXPECT_EQ(exit.report, "Hello\r\n");
  }
}

TEST(PcMachine, TicksAndRetraceFollowTheMachinesOwnTime) {
  HeadlessConsole console;
  platform::MachineConsole display(console);
  pc::PcMachine pc(Named("hercules"), display);
  pc::CpuRegisters registers;
  pc.Interrupt(0x1A, registers);
  const std::uint32_t first = (std::uint32_t{registers.cx} << 16) | registers.dx;
  bool seen_set = false;
  bool seen_clear = false;
  // The port read in the body is what moves the time; without it the loop would not end.
  while (pc.now_us() < pc::kFramePeriodUs) {
    const bool bit = pc.In(0x3BA) & 0x80;
    seen_set |= bit;
    seen_clear |= !bit;
  }
  EXPECT_TRUE(seen_set && seen_clear) << "bit 7 toggles within a frame";
  while (pc.now_us() < pc::kTickUs + 10) pc.In(0x3BA);
  pc.Interrupt(0x1A, registers);
  // The first count was taken near time 0 and the clock now stands just past one tick period, so
  // exactly one tick lies between.
  EXPECT_EQ((std::uint32_t{registers.cx} << 16) | registers.dx, first + 1);

  pc::PcMachine vga(Named("vga"), display);
  EXPECT_EQ(vga.In(0x3BA), 0xFF) << "a colour VGA does not decode the mono status port";
  pc::SetVideoMode(vga.video(), 0x07);
  EXPECT_EQ(vga.In(0x3BA) & 0x80, 0) << "in mode 07h it does, without a Hercules bit";
}

TEST(ExecutableImage, TakesTheLoadImageAfterTheHeader) {
  // 64 header bytes and 600 of image make 664 = 512 + 152: two pages, 152 bytes used in the last.
  // The header size is given in paragraphs, 4 * 16 = 64.
  std::vector<std::uint8_t> exe(64 + 600, 0x90);
  exe[0] = 'M';
  exe[1] = 'Z';
  exe[2] = (664 % 512) & 0xFF;
  exe[3] = 0;
  exe[4] = 2;
  exe[5] = 0;
  exe[8] = 4;
  exe[9] = 0;
  exe.push_back(0xEE);  // beyond the length the header gives
  const auto image = pc::ExecutableImage(exe, nullptr);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), 600u);
  std::string error;
  // Three pages claim 2 * 512 + 152 = 1176 bytes, but the file has 665.
  exe[4] = 3;
  EXPECT_FALSE(pc::ExecutableImage(exe, &error)) << "longer than the file";
  // A hundred zero bytes lack the MZ signature.
  EXPECT_FALSE(pc::ExecutableImage(std::vector<std::uint8_t>(100, 0), &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform
