#include "platform/headless/headless_console.h"

#include "platform/program_exit.h"
#include "platform/wait_clock.h"

namespace platform {

bool HeadlessHost::Present(ShownScreen& screen, std::uint64_t) {
  // Nothing is shown; a picture counts as shown once handed over.
  screen.pixels_changed = false;
  return false;
}

void HeadlessHost::Pump(KeyQueue& keys, std::uint64_t timeout_ns, PumpFor what) {
  if (what == PumpFor::kTime) {
    // The virtual clock: the wait passes at once.
    waits.push_back(static_cast<std::uint32_t>(timeout_ns / kNsPerUs));
    elapsed_us += timeout_ns / kNsPerUs;
    now_ns_ += timeout_ns;
    return;
  }
  // Every key of the script was typed at the start: they go in as they
  // fit, the rest wait in the script.
  MoveWholeKeys(script, keys);
  // A program that polls or waits with no script left would spin or hang.
  if (keys.empty()) throw ProgramExit{255, {}};
}

void HeadlessConsole::Type(const std::vector<std::uint8_t>& keys) {
  host_.script.insert(host_.script.end(), keys.begin(), keys.end());
}

void HeadlessConsole::ClearWaits() {
  host_.waits.clear();
  host_.elapsed_us = 0;
}

}  // namespace platform
