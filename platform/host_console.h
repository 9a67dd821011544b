// The one console every host shows: it owns what they share, the key
// buffer (kKeyBufferBytes, whole keys only), the shown screen and its
// damage, the blink's timing, and the policy of polling, key waits and
// timed waits on the host's clock. The host (host.h) presents, pumps input
// and tells the time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/key_buffer.h"
#include "platform/text_damage.h"

namespace platform {

class HostConsole final : public Console {
 public:
  // Over a host it owns, or one that outlives it.
  explicit HostConsole(std::unique_ptr<Host> host);
  explicit HostConsole(Host& host);
  ~HostConsole() override;

  void AttachText(pc::TextMemory cells) override;
  void SetCursorShape(std::uint16_t shape) override;
  void ShowPixels(const pc::PixelFrame& frame) override;
  bool KeyWaiting() override;
  std::uint8_t PeekKey() override;
  std::uint8_t ReadKey() override;
  void Wait(std::uint32_t microseconds) override;
  std::optional<pc::TextMemory> AttachedText() const override { return shown_.text; }
  std::optional<pc::PixelFrame> LastPixels() const override { return shown_.pixels; }
  void ShowKeyHints(std::string_view hints) override;
  void DescribeScreen(std::string_view what, std::string_view announce, std::string_view text) override;
  void NameScreen(std::string_view name) override;
  void SetSteadyBlink(bool steady) override;
  void Shutdown() override;

  Host& host() { return host_; }
  const ShownScreen& shown() const { return shown_; }
  // The keys taken in and not read yet.
  const KeyQueue& keys() const { return keys_; }

 private:
  void Start();
  bool Present();
  std::uint64_t NowMs() const;
  // How long a pump may last before the blink turns, for a host that draws
  // the turns; limit when sooner.
  std::uint64_t UntilBlinkTurn(std::uint64_t limit_ns) const;
  // Pumps until a key is there, presenting after each pump.
  void WaitForKey();

  std::unique_ptr<Host> owned_;
  Host& host_;
  HostTraits traits_;
  ShownScreen shown_;
  KeyQueue keys_;
  std::uint64_t start_ns_ = 0;
  std::uint64_t deadline_ns_ = 0;
  // The program did something (read a key, waited, drew) since it last
  // polled: a poll then answers at once rather than sleeping.
  bool busy_since_poll_ = true;
  bool shut_down_ = false;
};

}  // namespace platform
