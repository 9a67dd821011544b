// What the emulated PC needs of whatever shows it: a place for its screen
// and a keyboard. The machine shows the current mode's picture (or text)
// before every wait for a key, as a PC's user would look while it waits.
#pragma once

#include <cstdint>

#include "pc/pixel_frame.h"
#include "pc/text_mode.h"

namespace pc {

class MachineDisplay {
 public:
  virtual ~MachineDisplay() = default;
  // A text mode's memory, read again whenever the host presents: it must
  // outlive the run.
  virtual void ShowText(TextMemory cells) = 0;
  // A graphics mode's picture, copied.
  virtual void ShowPixels(const PixelFrame& frame) = 0;
  // Waits for a key and takes its next byte (an extended key gives 0 or
  // E0h, then its scan code).
  virtual std::uint8_t ReadKey() = 0;
};

}  // namespace pc
