// The emulated PC that the picture program runs on: 640 KB of memory with
// the program loaded in it, the video adapter of a profile, an 18.2 Hz
// timer tick, the keyboard and the DOS services the program calls. It
// shows its screen through a MachineDisplay: before every wait for a key
// it presents the current mode's picture (or text), then reads the key.
// The program's DOS exit ends the run by throwing DosExit.
//
// Time is the machine's own: every port access takes a microsecond of it,
// the retrace bits and the tick count follow it, and no wall clock is read,
// so a run is the same on any host.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/machine/bus.h"
#include "pc/machine/machine_display.h"
#include "pc/machine/profile.h"
#include "pc/machine/video.h"

namespace pc {

// The 8253 timer interrupt: 1,193,182 Hz / 65,536, about 18.2 a second.
inline constexpr std::uint64_t kTickUs = 54'925;
inline constexpr std::uint64_t kPortAccessUs = 1;
// Where DOS loads a program: its PSP at 0FF0h, the image right after it.
inline constexpr std::uint16_t kLoadSegment = 0x1000;

// The program ended through DOS (INT 21h function 4Ch): its exit code and
// everything it wrote through DOS.
struct DosExit {
  int code = 0;
  std::string output;
};

class PcMachine final : public PcBus {
 public:
  PcMachine(const MachineProfile& profile, MachineDisplay& display);

  // Copies a program image (an .EXE without its header) into memory at
  // kLoadSegment and returns that code segment; nothing if it does not fit.
  std::optional<std::uint16_t> LoadProgram(std::span<const std::uint8_t> image);

  // Back to the state of power-on: memory, the adapter, its registers,
  // the clock and the DOS output as a new machine of the same profile has
  // them. Reuses the storage it has, so a run after it costs no allocation.
  void Reset();

  std::uint8_t In(std::uint16_t port) override;
  void Out(std::uint16_t port, std::uint8_t value) override;
  std::uint8_t ReadByte(std::uint16_t segment, std::uint16_t offset) override;
  void WriteByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) override;
  void Interrupt(std::uint8_t vector, CpuRegisters& registers) override;
  void DisableInterrupts() override { interrupts_enabled_ = false; }
  void EnableInterrupts() override { interrupts_enabled_ = true; }

  const PcVideo& video() const { return video_; }
  PcVideo& video() { return video_; }
  std::uint64_t now_us() const { return now_us_; }
  bool interrupts_enabled() const { return interrupts_enabled_; }
  // Everything written through DOS so far.
  const std::string& dos_output() const { return dos_output_; }
  // BIOS tick count since midnight.
  std::uint32_t ticks() const;

 private:
  void CallKeyboardBios(CpuRegisters& registers);
  void CallTimeBios(CpuRegisters& registers);
  void CallDos(CpuRegisters& registers);
  void Present();

  MachineDisplay& display_;
  // The adapter as it powered on, which Reset copies back.
  PcVideo power_on_video_;
  PcVideo video_;
  std::vector<std::uint8_t> ram_;
  std::uint64_t now_us_ = 0;
  bool interrupts_enabled_ = true;
  std::string dos_output_;
  // Shown when a text mode has no memory to show.
  std::array<std::uint8_t, kTextBytes> blank_text_{};
};

}  // namespace pc
