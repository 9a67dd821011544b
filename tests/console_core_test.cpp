// The one console over every host that can run here: headless, the
// terminal on a pseudo-terminal, the window on a private X server. The
// same cases hold whichever shows it: keys come out whole and in order,
// also when typed during a wait or in a flood past the buffer, a key is
// seen before it is read, waits keep their time on the host's clock, and
// the console remembers what it was shown across a switch and a shutdown.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless_console.h"
#include "platform/host_console.h"
#include "platform/terminal/terminal_console.h"
#include "platform/window/window_console.h"
#include "tests/window_xserver.h"

// Under AddressSanitizer: the desktop's libraries keep some allocations
// until the process ends, which is theirs to do.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(30);

// A key as each host's user types it, and the bytes the PC reads.
struct TypedKey {
  const char* x_name;    // xdotool's name in the window
  const char* terminal;  // what a terminal sends
  std::vector<std::uint8_t> bytes;
};

const TypedKey kX{"x", "x", {'x'}};
const TypedKey kUp{"Up", "\x1b[A", {0, 72}};
const TypedKey kEnter{"Return", "\r", {13}};
const TypedKey kPgDn{"Next", "\x1b[6~", {0, 81}};

// The headless host: the keys are its script.
struct HeadlessRig {
  static constexpr const char* kName = "headless";
  static constexpr bool kKeepsEveryKey = true;
  std::unique_ptr<HeadlessConsole> headless;

  bool Open(std::string*) {
    headless = std::make_unique<HeadlessConsole>();
    return true;
  }
  Console& console() { return headless->console(); }
  std::uint64_t NowNs() { return static_cast<HostConsole&>(headless->console()).host().NowNs(); }
  bool Type(const std::vector<TypedKey>& keys) {
    for (const TypedKey& key : keys) headless->Type(key.bytes);
    return true;
  }
  void Close() { headless.reset(); }
};

// The terminal host on a pseudo-terminal, whose other side a thread reads
// (answering the UTF-8 probe) so the screen never stalls, and where the
// keys are written as a terminal sends them.
struct TerminalRig {
  static constexpr const char* kName = "terminal";
  // What the buffer has no room for waits in the terminal's input queue.
  static constexpr bool kKeepsEveryKey = true;
  int master = -1;
  int slave = -1;
  std::unique_ptr<Console> opened;
  std::atomic<bool> reading{false};
  std::thread reader;

  bool Open(std::string* error) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
      *error = "no pseudo-terminal";
      return false;
    }
    reading = true;
    reader = std::thread([this] {
      std::string seen;
      char buffer[4096];
      while (reading) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 50) <= 0) continue;
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) continue;
        seen.append(buffer, static_cast<std::size_t>(n));
        // The probe asks where the cursor is after one UTF-8 character.
        if (seen.find("\x1b[6n") != std::string::npos) {
          const std::string answer = "\x1b[1;2R";
          if (::write(master, answer.data(), answer.size()) < 0) return;
          seen.clear();
        }
        if (seen.size() > 64) seen.erase(0, seen.size() - 64);
      }
    });
    opened = OpenTerminalConsole(slave, slave, error);
    return opened != nullptr;
  }
  Console& console() { return *opened; }
  std::uint64_t NowNs() { return static_cast<HostConsole&>(*opened).host().NowNs(); }
  bool Type(const std::vector<TypedKey>& keys) {
    for (const TypedKey& key : keys) {
      const std::string bytes = key.terminal;
      if (::write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return false;
    }
    return true;
  }
  void Close() {
    opened.reset();
    reading = false;
    if (reader.joinable()) reader.join();
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
    slave = master = -1;
  }
  ~TerminalRig() { Close(); }
};

// The window host on a private X server, typed into with xdotool.
window_test::XServer g_server;

struct WindowRig {
  static constexpr const char* kName = "window";
  // The desktop's events cannot wait: keys past the buffer are dropped.
  static constexpr bool kKeepsEveryKey = false;
  static constexpr const char* kTitle = "ZAVOVU";
  std::unique_ptr<Console> opened;
  unsigned long window = 0;

  bool Open(std::string* error) {
    if (g_server.pid < 0) {
      if (!window_test::StartXServer(g_server, 1024, 768, error)) return false;
      setenv("DISPLAY", g_server.display.c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
    }
    opened = OpenWindowConsole(kTitle, "zavovu", error);
    if (!opened) return false;
    const auto found = window_test::AwaitWindow(g_server.display, kTitle, 20000);
    if (!found) {
      *error = "no window appeared on " + g_server.display;
      return false;
    }
    window = *found;
    return true;
  }
  Console& console() { return *opened; }
  std::uint64_t NowNs() { return static_cast<HostConsole&>(*opened).host().NowNs(); }
  bool Type(const std::vector<TypedKey>& keys) {
    std::vector<std::string> names;
    for (const TypedKey& key : keys) names.emplace_back(key.x_name);
    return window_test::TypeKeys(g_server.display, window, names);
  }
  void Close() { opened.reset(); }
};

class XServerStopper : public ::testing::Environment {
 public:
  void TearDown() override {
    if (g_server.pid >= 0) window_test::StopXServer(g_server);
  }
};

const auto* const g_x_server_stopper = ::testing::AddGlobalTestEnvironment(new XServerStopper);

template <class Rig>
class ConsoleCore : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(rig_.Open(&error)) << Rig::kName << ": " << error;
    rig_.console().AttachText(pc::TextMemory(cells_));
  }
  void TearDown() override { rig_.Close(); }

  // The next count key bytes, polled as the programs poll; fewer when
  // they do not come in time.
  std::vector<std::uint8_t> ReadBytes(std::size_t count) {
    std::vector<std::uint8_t> got;
    const auto give_up = Clock::now() + kPatience;
    while (got.size() < count && Clock::now() < give_up) {
      if (rig_.console().KeyWaiting()) got.push_back(rig_.console().ReadKey());
    }
    return got;
  }

  static std::vector<std::uint8_t> BytesOf(const std::vector<TypedKey>& keys) {
    std::vector<std::uint8_t> bytes;
    for (const TypedKey& key : keys) bytes.insert(bytes.end(), key.bytes.begin(), key.bytes.end());
    return bytes;
  }

  Rig rig_;
  std::array<std::uint8_t, pc::kTextBytes> cells_{};
};

struct RigNames {
  template <class Rig>
  static std::string GetName(int) {
    return Rig::kName;
  }
};

using Rigs = ::testing::Types<HeadlessRig, TerminalRig, WindowRig>;
TYPED_TEST_SUITE(ConsoleCore, Rigs, RigNames);

TYPED_TEST(ConsoleCore, KeysComeOutWholeAndInOrder) {
  const std::vector<TypedKey> keys = {kX, kUp, kEnter, kPgDn, kX};
  ASSERT_TRUE(this->rig_.Type(keys));
  EXPECT_EQ(this->ReadBytes(this->BytesOf(keys).size()), this->BytesOf(keys));
}

TYPED_TEST(ConsoleCore, AKeyIsSeenBeforeItIsRead) {
  ASSERT_TRUE(this->rig_.Type({kUp, kX}));
  Console& console = this->rig_.console();
  const auto give_up = Clock::now() + kPatience;
  while (!console.KeyWaiting() && Clock::now() < give_up) {
  }
  ASSERT_TRUE(console.KeyWaiting());
  EXPECT_EQ(console.PeekKey(), 0);
  EXPECT_EQ(console.PeekKey(), 0) << "peeking took the key";
  EXPECT_EQ(this->ReadBytes(3), (std::vector<std::uint8_t>{0, 72, 'x'}));
}

TYPED_TEST(ConsoleCore, KeysTypedDuringWaitsAreKeptForAfter) {
  const std::vector<TypedKey> keys = {kPgDn, kX, kEnter};
  ASSERT_TRUE(this->rig_.Type(keys));
  for (int i = 0; i < 10; ++i) this->rig_.console().Wait(20'000);
  EXPECT_EQ(this->ReadBytes(this->BytesOf(keys).size()), this->BytesOf(keys));
}

TYPED_TEST(ConsoleCore, AFloodPastTheBufferGivesOnlyWholeKeys) {
  // 150 Ups are 300 bytes, more than the buffer holds: some may be
  // dropped (a window's events cannot wait), never half a key.
  const std::vector<TypedKey> keys(150, kUp);
  ASSERT_TRUE(this->rig_.Type(keys));
  // Long enough for the host to take in all it gets before anything is read.
  for (int i = 0; i < 20; ++i) this->rig_.console().Wait(10'000);
  std::vector<std::uint8_t> got;
  Console& console = this->rig_.console();
  const auto quiet_for = std::chrono::milliseconds(500);
  auto quiet_since = Clock::now();
  while (Clock::now() - quiet_since < quiet_for && got.size() < 300) {
    if (console.KeyWaiting()) {
      got.push_back(console.ReadKey());
      quiet_since = Clock::now();
    }
  }
  ASSERT_EQ(got.size() % 2, 0u) << "a key split in two";
  for (std::size_t at = 0; at < got.size(); at += 2) {
    ASSERT_EQ(got[at], 0) << "byte " << at;
    ASSERT_EQ(got[at + 1], 72) << "byte " << at + 1;
  }
  EXPECT_GE(got.size(), 256u) << "fewer keys than the buffer holds";
  if (TypeParam::kKeepsEveryKey) {
    EXPECT_EQ(got.size(), 300u) << "a key typed was lost";
  }
}

TYPED_TEST(ConsoleCore, WaitsKeepTheirTimeOnTheHostsClock) {
  const std::uint64_t start = this->rig_.NowNs();
  for (int i = 0; i < 5; ++i) this->rig_.console().Wait(20'000);
  EXPECT_GE(this->rig_.NowNs() - start, 100'000'000u);
}

TYPED_TEST(ConsoleCore, RemembersWhatItShowedAcrossASwitchAndTheWayOut) {
  Console& console = this->rig_.console();
  pc::PixelFrame frame;
  frame.width = 4;
  frame.height = 2;
  frame.pixels.assign(8, 0xAA5500);
  this->cells_[0] = 'A';
  console.Wait(0);
  console.ShowPixels(frame);
  console.Wait(0);
  ASSERT_TRUE(console.LastPixels());
  EXPECT_EQ(console.LastPixels()->pixels, frame.pixels);
  console.AttachText(pc::TextMemory(this->cells_));
  console.Wait(0);
  console.Shutdown();
  console.Shutdown();
  ASSERT_TRUE(console.AttachedText());
  EXPECT_EQ((*console.AttachedText())[0], 'A');
  EXPECT_TRUE(console.LastPixels()) << "the picture is kept for the snapshot";
}

}  // namespace
}  // namespace platform
