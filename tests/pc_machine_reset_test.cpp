// A machine that ran a program and was then reset is, to the next program,
// the machine that just powered on: every adapter, every piece of state a
// program can set (mode, memory, colour and sequencer registers, the
// Hercules switches, the clock, DOS output).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "pc/machine/machine.h"
#include "pc/machine/profile.h"
#include "pc/machine/video_picture.h"
#include "platform/headless/headless_console.h"
#include "platform/machine_console.h"

namespace platform {
namespace {

// Compares two emulated PCs of the same adapter, one newly built and one already used, by listing
// what a program could read from them. Use changes memory, video registers, the DAC, the interrupt
// flag, DOS output and the clock; Observe turns a machine into an ordered list of names and
// values. One test resets the used machine and wants both lists equal entry by entry; the other
// leaves the reset out and wants named entries to differ. Observe itself moves the clock and some
// index registers, so both machines must go through the same calls in the same order.
struct Observation {
  std::string what;
  std::uint32_t value;
};

std::string Hex(std::uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// Works on its own copy of the registers and returns it as the interrupt left it, so a caller can
// pass a braced list and read the answer from the result.
pc::CpuRegisters Call(pc::PcMachine& pc, std::uint8_t vector, pc::CpuRegisters registers) {
  pc.Interrupt(vector, registers);
  return registers;
}

// Uses everything a program can change.
void Use(pc::PcMachine& pc) {
  // EB FE is a two-byte jump to itself, so the string "hi$" begins at offset 2, the DX given to
  // DOS below. The test raises the interrupt itself; it does not run the image.
  const std::vector<std::uint8_t> image = {0xEB, 0xFE, 'h', 'i', '$'};
  ASSERT_TRUE(pc.LoadProgram(image).has_value());
  Call(pc, 0x21, {.ax = 0x0900, .dx = 2, .ds = pc::kLoadSegment});
  // The modes come before the register writes because a mode set puts registers such as the map
  // mask back.
  for (const std::uint16_t mode : std::initializer_list<std::uint16_t>{0x0007, 0x0006, 0x0010, 0x0012, 0x0013})
    Call(pc, 0x10, {.ax = mode});
  Call(pc, 0x10, {.ax = 0x1000, .bx = 0x3F01});  // palette register 1 to white
  // DAC entry 5 gets red 1, green 2 and blue 3; Observe reads the same entry back.
  pc.Out(0x3C8, 5);
  for (const std::uint8_t v : std::initializer_list<std::uint8_t>{1, 2, 3}) pc.Out(0x3C9, v);
  pc.Out(0x3C6, 0x0F);
  // Sequencer register 2 is the map mask; 03h leaves planes 0 and 1 writable.
  pc.Out(0x3C4, 0x02);
  pc.Out(0x3C5, 0x03);
  pc.Out(0x3BF, 0x03);  // graphics and the second page allowed
  // 8Ah is graphics (02h), video on (08h) and page 1 shown (80h); the write to 3BFh above has to
  // allow the first and the last of these.
  pc.Out(0x3B8, 0x8A);
  pc.Out(0x3B4, 0x01);
  pc.Out(0x3B5, 0x77);
  for (const std::uint16_t segment :
       std::initializer_list<std::uint16_t>{0x0000, 0x1000, 0x9000, 0xA000, 0xB000, 0xB800}) {
    // Observe reads these offsets again, so what is written here must stay among the places it
    // looks at.
    for (const std::uint16_t offset : std::initializer_list<std::uint16_t>{0x0000, 0x0001, 0x3FFF, 0x7FFF})
      pc.WriteByte(segment, offset, 0x5A);
  }
  pc.DisableInterrupts();
  // A port read takes machine time, so this loop moves the tick count that INT 1Ah reports.
  for (int i = 0; i < 200'000; ++i) pc.In(0x80);  // about four ticks
}

// What a program (and the monitor) can learn of the machine, in an order
// that gives both machines the same clock.
std::vector<Observation> Observe(pc::PcMachine& pc) {
  std::vector<Observation> seen;
  const auto note = [&](std::string what, std::uint32_t value) { seen.push_back({std::move(what), value}); };
  for (const std::uint16_t segment :
       std::initializer_list<std::uint16_t>{0x0000, 0x1000, 0x9000, 0xA000, 0xB000, 0xB800, 0xC000}) {
    for (const std::uint16_t offset : std::initializer_list<std::uint16_t>{0x0000, 0x0001, 0x0100, 0x3FFF, 0x7FFF}) {
      note("memory " + Hex(segment) + ":" + Hex(offset), pc.ReadByte(segment, offset));
    }
  }
  const pc::CpuRegisters mode = Call(pc, 0x10, {.ax = 0x0F00});
  note("INT 10h 0Fh AX", mode.ax);
  note("INT 10h 0Fh BX", mode.bx);
  // The state table goes to 2000:0000, a segment Use leaves alone, so no leftover 5Ah can be taken
  // for part of it.
  const pc::CpuRegisters state = Call(pc, 0x10, {.ax = 0x1B00, .di = 0, .es = 0x2000});
  note("INT 10h 1Bh AX", state.ax);
  for (std::uint16_t i = 0; i < 64; ++i) note("state byte " + std::to_string(i), pc.ReadByte(0x2000, i));
  const pc::CpuRegisters ticks = Call(pc, 0x1A, {.ax = 0x0000});
  // CX is the high word of the tick count: CX 1 and DX 2 give 10002h.
  note("INT 1Ah CX:DX", static_cast<std::uint32_t>(ticks.cx) << 16 | ticks.dx);
  note("port 3C6h", pc.In(0x3C6));
  pc.Out(0x3C7, 5);
  for (int i = 0; i < 3; ++i) note("DAC entry 5 component " + std::to_string(i), pc.In(0x3C9));
  // The index has to be noted before the next line overwrites it.
  note("port 3C4h", pc.In(0x3C4));
  pc.Out(0x3C4, 0x02);
  note("map mask", pc.In(0x3C5));
  pc.Out(0x3B4, 0x01);
  note("CRTC register 1", pc.In(0x3B5));
  // The status follows the machine's time and a read moves that time, so repeated reads compare
  // the clocks as well.
  for (int i = 0; i < 4; ++i) note("port 3BAh read " + std::to_string(i), pc.In(0x3BA));
  note("interrupts enabled", pc.interrupts_enabled());
  note("DOS output bytes", static_cast<std::uint32_t>(pc.dos_output().size()));
  // The monitor shows palette and DAC, which no port reads back.
  if (const auto picture = pc::PictureOfVideo(pc.video())) {
    note("picture width", static_cast<std::uint32_t>(picture->width));
    note("picture height", static_cast<std::uint32_t>(picture->height));
    // The stride keeps the list short yet shifts the column: a 320 by 200 picture gives 65
    // samples, each 37 columns further on, wrapping round.
    for (std::size_t i = 0; i < picture->pixels.size(); i += 997)
      note("pixel " + std::to_string(i), picture->pixels[i]);
  } else if (const auto text = pc::TextOfVideo(pc.video())) {
    // An odd stride samples both characters (even offsets) and attributes (odd offsets).
    for (std::size_t i = 0; i < text->size(); i += 97) note("text byte " + std::to_string(i), (*text)[i]);
  } else {
    // An entry of its own name, so a blank machine cannot match one that shows a picture or text.
    note("nothing shown", 1);
  }
  return seen;
}

TEST(MachineReset, AUsedMachineResetIsANewOneOnEveryAdapter) {
  for (const char* name : {"vga", "ega", "mcga", "cga", "hercules", "mono", "none"}) {
    SCOPED_TRACE(name);
    const pc::MachineProfile profile = pc::FindMachineProfile(name).value();
    HeadlessConsole console;
    platform::MachineConsole display(console);
    pc::PcMachine fresh(profile, display);
    pc::PcMachine used(profile, display);
    Use(used);
    // The addresses are taken before the reset, which must clear these buffers in place rather
    // than allocate new ones.
    const std::uint8_t* planes = used.video().planes.planes[0].data();
    const std::uint8_t* colour = used.video().colour_memory.data();
    used.Reset();
    EXPECT_EQ(used.video().planes.planes[0].data(), planes) << "the planes were reallocated";
    EXPECT_EQ(used.video().colour_memory.data(), colour) << "the colour memory was reallocated";
    // Checked before Observe, whose own port reads move the clock.
    EXPECT_EQ(used.now_us(), 0u);
    const std::vector<Observation> want = Observe(fresh);
    const std::vector<Observation> got = Observe(used);
    EXPECT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
      // Once the names part, as when one machine shows a picture and the other text, the lists are
      // out of step and comparing further values would mean nothing.
      if (got[i].what != want[i].what) {
        ADD_FAILURE() << "the reset machine shows " << got[i].what << " where a new one shows " << want[i].what;
        break;
      }
      EXPECT_EQ(got[i].value, want[i].value) << want[i].what;
    }
  }
}

TEST(MachineReset, TheUseChangesWhatIsObserved) {
  // Without this, a reset that did nothing would pass the test above for
  // whatever the use failed to change.
  struct Case {
    const char* profile;
    std::vector<std::string> changed;
  };
  // These names must match the strings Observe builds to the letter; one that matches nothing
  // fails below as seen on neither machine.
  const std::vector<std::string> everywhere = {"memory 0000:0000", "memory 1000:0000",   "memory 9000:3FFF",
                                               "INT 1Ah CX:DX",    "interrupts enabled", "DOS output bytes"};
  const Case cases[] = {
      {"vga", {"INT 10h 0Fh AX", "memory A000:0000", "port 3C6h", "DAC entry 5 component 0", "map mask", "pixel 0"}},
      {"ega", {"INT 10h 0Fh AX", "memory A000:0001", "map mask", "pixel 0"}},
      {"mcga", {"INT 10h 0Fh AX", "memory B800:0000", "DAC entry 5 component 0", "pixel 0"}},
      {"cga", {"INT 10h 0Fh AX", "memory B800:0000", "pixel 0"}},
      {"hercules", {"memory B000:0000", "memory B800:0000", "CRTC register 1", "picture width"}},
      {"mono", {"memory B000:0000", "text byte 0"}},
      {"none", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    const pc::MachineProfile profile = pc::FindMachineProfile(c.profile).value();
    HeadlessConsole console;
    platform::MachineConsole display(console);
    pc::PcMachine fresh(profile, display);
    pc::PcMachine used(profile, display);
    Use(used);
    const std::vector<Observation> want = Observe(fresh);
    const std::vector<Observation> got = Observe(used);
    std::vector<std::string> names = everywhere;
    names.insert(names.end(), c.changed.begin(), c.changed.end());
    for (const std::string& name : names) {
      const auto find = [&](const std::vector<Observation>& seen) {
        return std::find_if(seen.begin(), seen.end(), [&](const Observation& o) { return o.what == name; });
      };
      const auto before = find(want);
      const auto after = find(got);
      // Seen on one machine only (a picture on one, text on the other) is a change too.
      if (before == want.end() || after == got.end()) {
        // Passes when exactly one side is missing; with both missing it compares true with true
        // and fails.
        EXPECT_NE(before == want.end(), after == got.end()) << name << " is seen on neither machine";
        continue;
      }
      EXPECT_NE(after->value, before->value) << name << " did not change";
    }
  }
}

}  // namespace
}  // namespace platform
