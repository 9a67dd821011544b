// A display with no terminal, for tests and automation. Keys come from a
// script, the clock is virtual (a wait passes at once and is recorded),
// and nothing is shown: the text memory can be read or written out as a
// snapshot afterwards. When the keys run out and the program polls or
// waits for one, it ends as Ctrl-C does in a poll (exit code 255), so no
// run can hang.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/host_console.h"

namespace platform {

// The host: a key script and a virtual clock.
class HeadlessHost final : public Host {
 public:
  explicit HeadlessHost(std::vector<std::uint8_t> keys = {}) : script(keys.begin(), keys.end()) {}

  HostTraits Traits() const override { return HostTraits{false, 0}; }
  bool Present(ShownScreen& screen, std::uint64_t now_ms) override;
  void Pump(KeyQueue& keys, std::uint64_t timeout_ns, PumpFor what) override;
  std::uint64_t NowNs() const override { return now_ns_; }
  void Shutdown() override {}

  // The script's keys not yet taken in.
  KeyQueue script;
  // Every timed wait in order, in microseconds, and their sum.
  std::vector<std::uint32_t> waits;
  std::uint64_t elapsed_us = 0;

 private:
  std::uint64_t now_ns_ = 0;
};

// The headless host with the console over it, in one object: the console
// to hand the program, and what the run did for the tests to read.
class HeadlessConsole {
 public:
  explicit HeadlessConsole(std::vector<std::uint8_t> keys = {}) : host_(std::move(keys)) {}
  HeadlessConsole(const HeadlessConsole&) = delete;
  HeadlessConsole& operator=(const HeadlessConsole&) = delete;

  Console& console() { return console_; }
  const Console& console() const { return console_; }
  operator Console&() { return console_; }

  // Types more keys, as if the user pressed them now.
  void Type(const std::vector<std::uint8_t>& keys);
  // Keys typed and not read yet.
  std::size_t KeysLeft() const { return host_.script.size() + console_.keys().size(); }

  const std::vector<std::uint32_t>& waits() const { return host_.waits; }
  std::uint64_t elapsed_us() const { return host_.elapsed_us; }
  void ClearWaits();

  std::uint16_t cursor_shape() const { return console_.shown().cursor_shape; }

 private:
  HeadlessHost host_;
  HostConsole console_{host_};
};

}  // namespace platform
