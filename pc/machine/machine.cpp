/*
 * Routes the CPU's port, memory and interrupt requests to conventional RAM, the video state and
 * small BIOS and DOS services. Addresses below A0000h go to RAM and the rest to the adapter; ports
 * are matched by number and then by what the profile fits. Port accesses alone advance the clock,
 * which feeds both the status bits and the tick count. A key request first shows the screen and
 * then blocks on the display, while DOS exit leaves through an exception carrying the collected
 * output.
 */
#include "pc/machine/machine.h"

#include <algorithm>
#include <cstring>

#include "pc/keys.h"
#include "pc/machine/vga_dac.h"
#include "pc/machine/vga_sequencer.h"
#include "pc/machine/video_bios.h"
#include "pc/machine/video_picture.h"
#include "pc/video_modes.h"

namespace pc {
namespace {

constexpr std::uint32_t kConventionalBytes = 0xA0000;
constexpr std::uint8_t kFloatingBus = 0xFF;
// Ticks since midnight at power-on: 04:00 in the morning.
constexpr std::uint32_t kStartTicks = 4 * 65'543;

constexpr std::uint8_t kReadKey = 0x00;
constexpr std::uint8_t kReadExtendedKey = 0x10;
constexpr std::uint8_t kReadTicks = 0x00;
constexpr std::uint8_t kWriteString = 0x09;
constexpr std::uint8_t kExitWithCode = 0x4C;
constexpr char kStringEnd = '$';

bool IsSequencerPort(std::uint16_t port) { return port == kSequencerIndexPort || port == kSequencerDataPort; }

}  // namespace

// video_ is copied from power_on_video_, which works because the header declares power_on_video_
// first: members are initialised in declaration order.
PcMachine::PcMachine(const MachineProfile& profile, MachineDisplay& display)
    : display_(display), power_on_video_(MakePcVideo(profile)), video_(power_on_video_), ram_(kConventionalBytes, 0) {}

// Memory is wiped too, so a program has to be loaded again before the next run.
void PcMachine::Reset() {
  std::memset(ram_.data(), 0, ram_.size());
  // Vectors of the same size copy in place: nothing is reallocated.
  video_ = power_on_video_;
  now_us_ = 0;
  interrupts_enabled_ = true;
  dos_output_.clear();
  blank_text_.fill(0);
}

std::optional<std::uint16_t> PcMachine::LoadProgram(std::span<const std::uint8_t> image) {
  const std::uint32_t start = LinearAddress(kLoadSegment, 0);
  // Segment 1000h starts at 10000h, which leaves 90000h bytes (589,824) below A0000h. An image
  // that is too large is refused before anything is copied.
  if (image.size() > ram_.size() - start) return std::nullopt;
  std::copy(image.begin(), image.end(), ram_.begin() + start);
  return kLoadSegment;
}

std::uint8_t PcMachine::In(std::uint16_t port) {
  // The clock moves before the port is read, so a loop that polls the status port sees time pass
  // and its awaited bit change.
  now_us_ += kPortAccessUs;
  const MachineProfile& profile = video_.profile;
  if (IsDacPort(port) && profile.dac) return ReadDacPort(video_.dac, port);
  if (IsSequencerPort(port) && profile.planar_memory) return ReadSequencerPort(video_.sequencer, port);
  if (IsMonoPort(port)) {
    // An EGA or VGA decodes the monochrome ports only while in mode 07h.
    if (profile.planar_memory && video_.bios_mode != kMonoTextMode) return kFloatingBus;
    return ReadMonoPort(video_.hercules, profile, port, now_us_);
  }
  return kFloatingBus;
}

void PcMachine::Out(std::uint16_t port, std::uint8_t value) {
  now_us_ += kPortAccessUs;
  const MachineProfile& profile = video_.profile;
  if (IsDacPort(port) && profile.dac) {
    WriteDacPort(video_.dac, port, value);
  } else if (IsSequencerPort(port) && profile.planar_memory) {
    // With planar memory, writes to the monochrome ports change nothing in any mode; only In looks
    // at mode 07h.
    WriteSequencerPort(video_.sequencer, port, value);
  } else if (IsMonoPort(port) && !profile.planar_memory) {
    WriteMonoPort(video_.hercules, profile, port, value);
  }
}

std::uint8_t PcMachine::ReadByte(std::uint16_t segment, std::uint16_t offset) {
  const std::uint32_t linear = LinearAddress(segment, offset);
  if (linear < ram_.size()) return ram_[linear];
  return ReadVideoByte(video_, linear).value_or(kFloatingBus);
}

void PcMachine::WriteByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  const std::uint32_t linear = LinearAddress(segment, offset);
  if (linear < ram_.size()) {
    ram_[linear] = value;
    return;
  }
  // The result is ignored: a write that no adapter memory takes is lost, as on a bus.
  WriteVideoByte(video_, linear, value);
}

void PcMachine::Interrupt(std::uint8_t vector, CpuRegisters& registers) {
  switch (vector) {
    case kVideoInt:
      CallVideoBios(video_, *this, registers);
      break;
    case kKeyboardInt:
      CallKeyboardBios(registers);
      break;
    case kTimeInt:
      CallTimeBios(registers);
      break;
    case kDosInt:
      CallDos(registers);
      break;
    default:
      break;
  }
}

// After one second, 1,000,000 / 54,925 gives 18 whole ticks, so the count is 262,172 + 18 =
// 262,190.
std::uint32_t PcMachine::ticks() const { return kStartTicks + static_cast<std::uint32_t>(now_us_ / kTickUs); }

void PcMachine::Present() {
  if (std::optional<PixelFrame> picture = PictureOfVideo(video_)) {
    display_.ShowPixels(*picture);
    return;
  }
  // The fallback is a member, not a local, because the display keeps reading the cells after this
  // call returns.
  display_.ShowText(TextOfVideo(video_).value_or(TextMemory(blank_text_)));
}

void PcMachine::CallKeyboardBios(CpuRegisters& registers) {
  const std::uint8_t function = HighByte(registers.ax);
  if (function != kReadKey && function != kReadExtendedKey) return;
  // Shown once per request: a key dropped in the loop below waits again without presenting.
  Present();
  for (;;) {
    // The console gives DOS's bytes: 0 then the scan code for a key without
    // a character; any other byte is a character (E0h too, alpha in code
    // page 437). Function 00h predates the enhanced keyboard and drops
    // the keys it added, F11 and F12 among them.
    const std::uint8_t first = display_.ReadKey();
    if (first != kKeyExtended) {
      // No scan code comes with a character, so AH is 0: "A" gives 0041h, while F1 (0, then 3Bh)
      // gives 3B00h below.
      registers.ax = MakeWord(0, first);
      return;
    }
    const std::uint8_t scan = display_.ReadKey();
    if (function == kReadKey && scan >= kFirstEnhancedScan) continue;
    registers.ax = MakeWord(scan, first);
    return;
  }
}

void PcMachine::CallTimeBios(CpuRegisters& registers) {
  if (HighByte(registers.ax) != kReadTicks) return;
  const std::uint32_t count = ticks();
  // The count is split over CX:DX: 262,190 is 4002Eh, so CX is 0004h and DX is 002Eh.
  registers.cx = static_cast<std::uint16_t>(count >> 16);
  registers.dx = static_cast<std::uint16_t>(count & 0xFFFF);
  registers.ax = 0;  // no midnight passed
}

void PcMachine::CallDos(CpuRegisters& registers) {
  switch (HighByte(registers.ax)) {
    case kWriteString: {
      // A string without its "$" stops at the end of the segment.
      std::uint16_t offset = registers.dx;
      // The counter ends the loop, not the offset, which is 16 bits wide and wraps from FFFFh to
      // 0. An unterminated string therefore reads each byte of the segment once.
      for (std::uint32_t n = 0; n < 0x10000; ++n, ++offset) {
        const char c = static_cast<char>(ReadByte(registers.ds, offset));
        if (c == kStringEnd) break;
        dos_output_ += c;
      }
      break;
    }
    case kExitWithCode:
      // The exception holds its own copy of the output, so it stays valid after Reset clears
      // dos_output_.
      throw DosExit{LowByte(registers.ax), dos_output_};
    default:
      break;
  }
}

}  // namespace pc
