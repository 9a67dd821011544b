// The emulated PC on a Console: its screen shown and its keys read there,
// and its DOS exit turned into the program's end, with what it wrote
// through DOS as the report.
#pragma once

#include <cstdint>
#include <functional>

#include "pc/machine/machine.h"
#include "pc/machine/machine_display.h"
#include "platform/console.h"
#include "platform/program_exit.h"

namespace platform {

class MachineConsole final : public pc::MachineDisplay {
 public:
  explicit MachineConsole(Console& console) : console_(console) {}

  void ShowText(pc::TextMemory cells) override { console_.AttachText(cells); }
  void ShowPixels(const pc::PixelFrame& frame) override { console_.ShowPixels(frame); }
  std::uint8_t ReadKey() override { return console_.ReadKey(); }

 private:
  Console& console_;
};

// Runs a program on the emulated PC; its DOS exit ends it as ProgramExit.
inline int RunOnMachine(const std::function<int()>& body) {
  try {
    return body();
  } catch (const pc::DosExit& exit) {
    throw ProgramExit{exit.code, exit.output};
  }
}

}  // namespace platform
