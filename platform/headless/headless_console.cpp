/*
 * Plays a display from a queue of key bytes and a virtual clock: reads take from the front, Type
 * adds at the back, and waits are only noted and summed. An empty queue ends the run by exception,
 * so KeyWaiting never answers false.
 */
#include "platform/headless/headless_console.h"

#include "platform/headless/key_script.h"
#include "platform/program_exit.h"

namespace platform {

HeadlessConsole::HeadlessConsole(std::vector<std::uint8_t> keys) : keys_(keys.begin(), keys.end()) {}

void HeadlessConsole::AttachText(pc::TextMemory cells) {
  text_.emplace(cells);
  // Only the flag changes; pixels_ keeps the last picture for LastPixels.
  showing_pixels_ = false;
}

void HeadlessConsole::SetCursorShape(std::uint16_t shape) { cursor_shape_ = shape; }

void HeadlessConsole::ShowPixels(const pc::PixelFrame& frame) {
  pixels_ = frame;
  showing_pixels_ = true;
}

// Unwinds out of the program's body to RunProgram, which still shuts the display down and writes
// the snapshot.
void HeadlessConsole::EndForLackOfKeys() { throw ProgramExit{255, {}}; }

bool HeadlessConsole::KeyWaiting() {
  ++presents_;
  // A program that polls with no script left would spin forever.
  if (keys_.empty()) EndForLackOfKeys();
  return true;
}

std::uint8_t HeadlessConsole::PeekKey() {
  if (keys_.empty()) EndForLackOfKeys();
  return keys_.front();
}

std::uint8_t HeadlessConsole::ReadKey() {
  ++presents_;
  if (keys_.empty()) EndForLackOfKeys();
  const std::uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

void HeadlessConsole::Wait(std::uint32_t microseconds) {
  ++presents_;
  waits_.push_back(microseconds);
  // The sum is 64 bits wide, as 32 bits of microseconds would wrap after about 71 minutes.
  elapsed_us_ += microseconds;
}

void HeadlessConsole::Shutdown() { shut_down_ = true; }

void HeadlessConsole::Type(const std::vector<std::uint8_t>& keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void HeadlessConsole::ClearWaits() {
  waits_.clear();
  elapsed_us_ = 0;
}

}  // namespace platform
