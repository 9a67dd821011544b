// What a host does for the one console (host_console.h): show the screen,
// take in input, tell the time. The console decides when to present, how
// long to wait and which keys it keeps; a host only carries that out, in
// a terminal, a window, a web page or headless.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/key_buffer.h"
#include "platform/text_damage.h"
#include "platform/wait_clock.h"

namespace platform {

// A pump with no time limit: it returns when input comes.
inline constexpr std::uint64_t kPumpForever = std::numeric_limits<std::uint64_t>::max();

// What a pump waits for: input, because the program polls or waits for a
// key; or time to pass, in a timed wait (input may still come).
enum class PumpFor : std::uint8_t { kKeys, kTime };

// How a host differs in the console's policy.
struct HostTraits {
  // It draws the blink and the cursor's phase itself (a terminal's SGR 5),
  // or must be woken to draw their turns.
  bool wakes_for_blink = false;
  // How long a poll that finds nothing, with nothing done since the last,
  // may sleep for input before it answers that no key is there.
  std::uint64_t idle_poll_ns = 100'000'000;
  // Blinking characters are shown steady from the start (the page's
  // visitor asks for reduced motion).
  bool steady_blink = false;
};

class Host {
 public:
  virtual ~Host() = default;

  virtual HostTraits Traits() const = 0;
  // Brings what the host shows up to date with the screen (the text as it
  // looks at now_ms, or the picture), drawing only what changed where it
  // can; true when anything was drawn.
  virtual bool Present(ShownScreen& screen, std::uint64_t now_ms) = 0;
  // Takes in input for at most timeout_ns (kPumpForever: until some comes),
  // returning early when some came; whole keys go into keys while they fit
  // under kKeyBufferBytes.
  virtual void Pump(KeyQueue& keys, std::uint64_t timeout_ns, PumpFor what) = 0;
  // The clock waits are kept on: the monotonic clock, or a host's own.
  virtual std::uint64_t NowNs() const { return MonotonicNs(); }
  // One line on which keys do what, where the host has room beside the
  // PC's screen; the others ignore it.
  virtual void ShowKeyHints(std::string_view hints) { (void)hints; }
  // The screen in words (Console::DescribeScreen), for a host that hands
  // them to a screen reader; the others ignore it.
  virtual void DescribeScreen(std::string_view what, std::string_view announce, std::string_view text) {
    (void)what;
    (void)announce;
    (void)text;
  }
  // The screen's name (Console::NameScreen), for a host with an address;
  // the others ignore it.
  virtual void NameScreen(std::string_view name) { (void)name; }
  // Gives the terminal or window back, after the console's last present.
  virtual void Shutdown() = 0;
};

}  // namespace platform
