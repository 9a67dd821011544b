#include "platform/host_console.h"

#include <algorithm>
#include <utility>

#include "platform/wait_clock.h"

namespace platform {

HostConsole::HostConsole(std::unique_ptr<Host> host) : owned_(std::move(host)), host_(*owned_) { Start(); }

HostConsole::HostConsole(Host& host) : host_(host) { Start(); }

void HostConsole::Start() {
  traits_ = host_.Traits();
  shown_.steady_blink = traits_.steady_blink;
  start_ns_ = host_.NowNs();
}

HostConsole::~HostConsole() { Shutdown(); }

void HostConsole::AttachText(pc::TextMemory cells) {
  platform::AttachText(shown_, cells);
  busy_since_poll_ = true;
}

void HostConsole::SetCursorShape(std::uint16_t shape) {
  shown_.cursor_shape = shape;
  busy_since_poll_ = true;
}

void HostConsole::ShowPixels(const pc::PixelFrame& frame) {
  platform::ShowPixels(shown_, frame);
  busy_since_poll_ = true;
}

void HostConsole::ShowKeyHints(std::string_view hints) {
  host_.ShowKeyHints(hints);
  busy_since_poll_ = true;
}

void HostConsole::DescribeScreen(std::string_view what, std::string_view announce, std::string_view text) {
  host_.DescribeScreen(what, announce, text);
}

void HostConsole::NameScreen(std::string_view name) { host_.NameScreen(name); }

void HostConsole::SetSteadyBlink(bool steady) {
  shown_.steady_blink = steady;
  busy_since_poll_ = true;
}

std::uint64_t HostConsole::NowMs() const { return (host_.NowNs() - start_ns_) / kNsPerMs; }

bool HostConsole::Present() {
  if (shut_down_) return false;
  return host_.Present(shown_, NowMs());
}

std::uint64_t HostConsole::UntilBlinkTurn(std::uint64_t limit_ns) const {
  if (!traits_.wakes_for_blink) return limit_ns;
  const auto turn_ms = MsToBlinkTurn(shown_, NowMs());
  return turn_ms ? std::min(limit_ns, *turn_ms * kNsPerMs) : limit_ns;
}

bool HostConsole::KeyWaiting() {
  const bool presented = Present();
  host_.Pump(keys_, 0, PumpFor::kKeys);
  if (keys_.empty() && !presented && !busy_since_poll_) {
    // Nothing changed since the last poll and nothing waits: the program
    // idles in its key loop. Sleep for input a while instead of letting
    // it spin; a key still wakes it at once.
    host_.Pump(keys_, UntilBlinkTurn(traits_.idle_poll_ns), PumpFor::kKeys);
    Present();
  }
  busy_since_poll_ = false;
  return !keys_.empty();
}

void HostConsole::WaitForKey() {
  while (keys_.empty()) {
    host_.Pump(keys_, UntilBlinkTurn(kPumpForever), PumpFor::kKeys);
    Present();
  }
}

std::uint8_t HostConsole::PeekKey() {
  if (keys_.empty()) {
    Present();
    WaitForKey();
  }
  return keys_.front();
}

std::uint8_t HostConsole::ReadKey() {
  busy_since_poll_ = true;
  Present();
  WaitForKey();
  const std::uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

void HostConsole::Wait(std::uint32_t microseconds) {
  busy_since_poll_ = true;
  Present();
  deadline_ns_ = NextWaitDeadline(deadline_ns_, host_.NowNs(), std::uint64_t{microseconds} * kNsPerUs);
  // Input is taken in as the time passes, and the screen kept up to date
  // (a blink's turn, a resize), until the deadline.
  for (;;) {
    const std::uint64_t now = host_.NowNs();
    const std::uint64_t left = deadline_ns_ > now ? deadline_ns_ - now : 0;
    host_.Pump(keys_, UntilBlinkTurn(left), PumpFor::kTime);
    Present();
    if (left == 0 || host_.NowNs() >= deadline_ns_) break;
  }
}

void HostConsole::Shutdown() {
  if (shut_down_) return;
  // The program's last picture stays where the host allows it.
  Present();
  shut_down_ = true;
  host_.Shutdown();
}

}  // namespace platform
