// The window display on a private X server: what it shows (read back from
// the renderer and grabbed from the X server), keys typed on the desktop,
// closing, full screen, resizing, presenting and waiting.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "pc/text_picture.h"
#include "platform/host_console.h"
#include "platform/program_exit.h"
#include "platform/snapshot/png_file.h"
#include "platform/vga_font_file.h"
#include "platform/window/window_console.h"
#include "tests/window_xserver.h"

// Under AddressSanitizer: the desktop's libraries (D-Bus, the GL driver)
// keep some allocations until the process ends, which is theirs to do.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kTitle = "ZAVOVU";  // the title the text program's window has
// This is only an upper limit: the waits that use it end as soon as their condition holds, so its
// length costs time only when something fails.
constexpr int kGenerousMs = 20000;
// Polls that must draw nothing, and how long each waits, for a window to
// count as settled.
constexpr int kQuietPolls = 20;
// Twenty such polls make a quiet spell of about 200 ms.
constexpr std::uint32_t kQuietPollUs = 10'000;

// Shared by the environment, which starts and stops it, and the tests, which use its display name
// to find, grab and type into the window.
window_test::XServer g_server;

class XServerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(window_test::StartXServer(g_server, 1024, 768, &error)) << error;
    // Both variables have to be settled before SDL opens a window. DISPLAY sends it to the private
    // server, and without WAYLAND_DISPLAY SDL has no Wayland session named there to choose
    // instead.
    setenv("DISPLAY", g_server.display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
  }
  void TearDown() override { window_test::StopXServer(g_server); }
};

// Registering during static initialization puts the server's start before the first test without a
// main of its own. GoogleTest takes ownership of the environment, so nothing here deletes it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new XServerEnvironment);

// The condition is run again every 20 ms and once more after the deadline, so a result that
// arrives during the last sleep still counts. Callers also use it to drive the console, so it may
// be called many times and must tolerate that.
bool Eventually(const std::function<bool()>& done, int timeout_ms = kGenerousMs) {
  const auto give_up = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Clock::now() < give_up) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

// Every code in a steady attribute: nothing on it blinks.
std::array<std::uint8_t, pc::kTextBytes> SteadyScreen() {
  std::array<std::uint8_t, pc::kTextBytes> cells{};
  for (int cell = 0; cell < pc::kTextCells; ++cell) {
    cells[cell * 2] = static_cast<std::uint8_t>(cell);
    // The mask clears bit 7, the blink bit. As 256 * 7 is a multiple of 128, the attributes would
    // repeat together with the codes every 256 cells. Adding cell / 256 prevents that: cells 0 and
    // 256 share code 0 but have attributes 0 and 1.
    cells[cell * 2 + 1] = static_cast<std::uint8_t>((cell * 7 + cell / 256) & 0x7F);
  }
  return cells;
}

pc::PixelFrame StripedFrame(int width, int height) {
  pc::PixelFrame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixels where x + y is odd are white, and the others hold x in red and y in blue, so (3, 1)
      // is 0x030001. Those have no green and so are never white, which makes direct neighbours
      // always differ and a picture shifted by one dot visible.
      frame.pixels[y * width + x] =
          ((x ^ y) & 1) ? 0xFFFFFF : static_cast<std::uint32_t>((x & 0xFF) << 16 | (y & 0xFF));
    }
  }
  return frame;
}

class WindowDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto host = WindowHost::Open(kTitle, "zavovu", &error);
    host_ = host.get();
    if (host) console_ = std::make_unique<HostConsole>(std::move(host));
    ASSERT_TRUE(console_) << error;
    auto font = platform::LoadVgaFont(&error);
    ASSERT_TRUE(font) << error;
    font_ = *font;
    auto window = window_test::AwaitWindow(g_server.display, kTitle, kGenerousMs);
    ASSERT_TRUE(window) << "no window appeared on " << g_server.display;
    window_ = *window;
  }
  void TearDown() override {
    if (console_) console_->Shutdown();
  }

  // The X server shows the picture over the view the console reports.
  void ExpectWindowShows(const pc::PixelFrame& picture) {
    std::string why;
    const bool shown = Eventually([&] {
      console_->Wait(0);
      const auto grab = window_test::GrabWindow(g_server.display, window_);
      const ViewRect view = host_->PictureView();
      return grab && window_test::ShowsPicture(*grab, view.x, view.y, view.w, view.h, picture, &why);
    });
    const ViewRect view = host_->PictureView();
    if (!shown && std::getenv("WINDOW_TEST_GRABS")) {
      // Keep what the window showed, to look at.
      const auto grab = window_test::GrabWindow(g_server.display, window_);
      std::string ignored;
      if (grab) WritePng(std::string(std::getenv("WINDOW_TEST_GRABS")) + "/grab.png", *grab, &ignored);
    }
    EXPECT_TRUE(shown) << why << " (view " << view.x << "," << view.y << " " << view.w << "x" << view.h << ")";
  }

  // Lets the window take in what the desktop sends after it first shows
  // (exposure, focus, placement), each of which draws it again: done when
  // a run of polls draws nothing.
  void Settle() {
    int quiet_polls = 0;
    std::uint64_t presents = host_->presents();
    const auto give_up = Clock::now() + std::chrono::milliseconds(kGenerousMs);
    while (quiet_polls < kQuietPolls && Clock::now() < give_up) {
      console_->Wait(kQuietPollUs);
      quiet_polls = host_->presents() == presents ? quiet_polls + 1 : 0;
      presents = host_->presents();
    }
  }

  // ReadKey is called only when a key is known to wait, so the time limit stays in force. On a
  // timeout the list is shorter than count, and the caller's comparison shows what is missing.
  std::vector<int> ReadKeys(std::size_t count) {
    std::vector<int> keys;
    const auto give_up = Clock::now() + std::chrono::milliseconds(kGenerousMs);
    while (keys.size() < count && Clock::now() < give_up) {
      if (console_->KeyWaiting()) keys.push_back(console_->ReadKey());
    }
    return keys;
  }

  // The console reads the attached cells until it shuts down, in TearDown,
  // so they live in the fixture rather than in a test's body.
  std::array<std::uint8_t, pc::kTextBytes>& KeepCells(const std::array<std::uint8_t, pc::kTextBytes>& cells) {
    cells_ = cells;
    return cells_;
  }

  std::array<std::uint8_t, pc::kTextBytes> cells_{};
  std::unique_ptr<HostConsole> console_;
  WindowHost* host_ = nullptr;
  pc::VgaFont font_;
  unsigned long window_ = 0;
};

TEST_F(WindowDisplay, TextScreenIsShownThroughTheVgaFontAtFourThree) {
  auto& cells = KeepCells(SteadyScreen());
  console_->AttachText(pc::TextMemory(cells));
  console_->SetCursorShape(pc::kCursorHidden);
  console_->Wait(0);
  const pc::PixelFrame expected = pc::DrawTextPicture(pc::TextMemory(cells), font_);
  const auto shown = host_->ReadBackPicture();
  ASSERT_TRUE(shown);
  ASSERT_EQ(shown->width, 640);
  ASSERT_EQ(shown->height, 400);
  EXPECT_TRUE(shown->pixels == expected.pixels);
  // 640x400 is stretched to the 640x480 of a 4:3 monitor.
  const ViewRect view = host_->PictureView();
  EXPECT_EQ(view.w, 640);
  EXPECT_EQ(view.h, 480);
  ExpectWindowShows(expected);
}

TEST_F(WindowDisplay, GraphicsPicturesKeepTheirResolutionAndFillTheSameGlass) {
  auto& cells = KeepCells(SteadyScreen());
  console_->AttachText(pc::TextMemory(cells));
  // Room for one whole multiple of each, so every dot shows.
  SDL_Window* window = SDL_GetWindowFromID(host_->WindowId());
  SDL_SetWindowPosition(window, 0, 0);
  SDL_SetWindowSize(window, 800, 600);
  for (const auto& size : {std::pair{320, 200}, std::pair{640, 350}, std::pair{720, 348}}) {
    const int width = size.first;
    const int height = size.second;
    const pc::PixelFrame frame = StripedFrame(width, height);
    console_->ShowPixels(frame);
    console_->Wait(0);
    const auto shown = host_->ReadBackPicture();
    ASSERT_TRUE(shown) << width << "x" << height;
    EXPECT_EQ(shown->width, width);
    EXPECT_TRUE(shown->pixels == frame.pixels) << width << "x" << height;
    ASSERT_TRUE(Eventually([&] {
      console_->Wait(0);
      return host_->PictureView().w >= width;
    }));
    const ViewRect view = host_->PictureView();
    EXPECT_EQ(view.w * 3, view.h * 4) << width << "x" << height;
    ExpectWindowShows(frame);
  }
  // Text again after the picture.
  console_->AttachText(pc::TextMemory(cells));
  console_->Wait(0);
  EXPECT_EQ(host_->ReadBackPicture()->width, 640);
}

TEST_F(WindowDisplay, ResizedWindowShowsWholeMultiplesWithBlackAround) {
  auto& cells = KeepCells(SteadyScreen());
  console_->AttachText(pc::TextMemory(cells));
  console_->SetCursorShape(pc::kCursorHidden);
  SDL_Window* window = SDL_GetWindowFromID(host_->WindowId());
  SDL_SetWindowPosition(window, 0, 0);
  SDL_SetWindowSize(window, 1000, 700);
  ASSERT_TRUE(Eventually([&] {
    console_->Wait(0);
    const ViewRect view = host_->PictureView();
    return view.w == 640 && view.x == 180 && view.y == 110;
  }));
  const ViewRect view = host_->PictureView();
  EXPECT_EQ(view.h, 480);
  ExpectWindowShows(pc::DrawTextPicture(pc::TextMemory(cells), font_));
  const auto grab = window_test::GrabWindow(g_server.display, window_);
  ASSERT_TRUE(grab);
  ASSERT_EQ(grab->width, 1000);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{179, 350}, std::pair{820, 350}, std::pair{500, 109},
                             std::pair{500, 590}, std::pair{999, 699}}) {
    EXPECT_EQ(grab->pixels[y * grab->width + x], 0u) << "border at " << x << "," << y;
  }
}

TEST_F(WindowDisplay, KeysTypedOnTheDesktopGiveThePcBytes) {
  auto& cells = KeepCells(SteadyScreen());
  console_->AttachText(pc::TextMemory(cells));
  console_->Wait(0);
  ASSERT_TRUE(window_test::TypeKeys(
      g_server.display, window_,
      {"Right", "Up", "a", "shift+b", "7", "Return", "Escape", "Home", "Next", "ctrl+Pause", "ctrl+c", "z"}));
  EXPECT_EQ(ReadKeys(14), (std::vector<int>{0, 77, 0, 72, 'a', 'B', '7', 13, 27, 0, 71, 0, 81, 3}));
  EXPECT_EQ(ReadKeys(1), (std::vector<int>{'z'}));
}

TEST_F(WindowDisplay, ClosingTheWindowEndsTheProgramAsCtrlCDoes) {
  auto& cells = KeepCells(SteadyScreen());
  console_->AttachText(pc::TextMemory(cells));
  console_->Wait(0);
  ASSERT_TRUE(window_test::CloseWindow(g_server.display, window_));
  int code = -1;
  try {
    const auto give_up = Clock::now() + std::chrono::milliseconds(kGenerousMs);
    while (Clock::now() < give_up) console_->Wait(10'000);
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  EXPECT_EQ(code, 255);
}

TEST_F(WindowDisplay, F11SwitchesFullScreenAndBack) {
  auto& cells = KeepCells(SteadyScreen());
  console_->AttachText(pc::TextMemory(cells));
  console_->Wait(0);
  SDL_Window* window = SDL_GetWindowFromID(host_->WindowId());
  ASSERT_TRUE(window_test::TypeKeys(g_server.display, window_, {"F11"}));
  EXPECT_TRUE(Eventually([&] {
    console_->Wait(0);
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  }));
  ASSERT_TRUE(window_test::TypeKeys(g_server.display, window_, {"alt+Return"}));
  EXPECT_TRUE(Eventually([&] {
    console_->Wait(0);
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0;
  }));
  // Neither switch typed a key.
  EXPECT_FALSE(console_->KeyWaiting());
}

TEST_F(WindowDisplay, PresentsOnlyWhatChangedOrBlinks) {
  auto& cells = KeepCells(SteadyScreen());
  console_->AttachText(pc::TextMemory(cells));
  console_->SetCursorShape(pc::kCursorHidden);
  Settle();
  const std::uint64_t settled = host_->presents();
  for (int i = 0; i < 5; ++i) console_->Wait(0);
  EXPECT_EQ(host_->presents(), settled) << "nothing changed";
  cells[1000] = 'X';
  console_->Wait(0);
  EXPECT_EQ(host_->presents(), settled + 1) << "one cell changed";
  // A blinking cell keeps the window turning about twice a second.
  cells[1001] = 0x8F;
  console_->Wait(0);
  const std::uint64_t blinking = host_->presents();
  EXPECT_TRUE(Eventually([&] {
    console_->KeyWaiting();
    return host_->presents() >= blinking + 2;
  }));
}

TEST_F(WindowDisplay, BlinkingCellsAndTheCursorTurnOnAndOff) {
  auto& cells = KeepCells(SteadyScreen());
  cells[0] = 0xDB;  // a full block under the cursor, blinking
  cells[1] = 0x9E;
  console_->AttachText(pc::TextMemory(cells));
  console_->SetCursorShape(pc::kCursorUnderline);
  // Both phases of each, in all their combinations, come round.
  for (const bool blink_lit : {true, false}) {
    for (const bool cursor_lit : {true, false}) {
      pc::TextLook look;
      look.blink_lit = blink_lit;
      look.cursor_shape = pc::kCursorUnderline;
      look.cursor_lit = cursor_lit;
      const pc::PixelFrame expected = pc::DrawTextPicture(pc::TextMemory(cells), font_, look);
      EXPECT_TRUE(Eventually([&] {
        console_->KeyWaiting();
        const auto shown = host_->ReadBackPicture();
        return shown && shown->pixels == expected.pixels;
      })) << "blink "
          << (blink_lit ? "lit" : "dark") << ", cursor " << (cursor_lit ? "lit" : "dark");
    }
  }
}

// A steady blink shows a blinking cell lit and never turns it: over more
// than four of the PC's blink turns nothing is drawn again; the blink
// comes back when asked.
TEST_F(WindowDisplay, ASteadyBlinkKeepsBlinkingCellsLitAndStill) {
  auto& cells = KeepCells(SteadyScreen());
  cells[1000] = 0xDB;
  cells[1001] = 0x8E;  // a yellow block, blinking
  console_->SetSteadyBlink(true);
  console_->AttachText(pc::TextMemory(cells));
  console_->SetCursorShape(pc::kCursorHidden);
  Settle();
  const pc::PixelFrame lit = pc::DrawTextPicture(pc::TextMemory(cells), font_, pc::TextLook{});
  const std::uint64_t settled = host_->presents();
  const auto until = Clock::now() + std::chrono::milliseconds(4 * pc::kBlinkHalfPeriodMs + 100);
  while (Clock::now() < until) {
    console_->KeyWaiting();
    const auto shown = host_->ReadBackPicture();
    ASSERT_TRUE(shown && shown->pixels == lit.pixels) << "the blinking cell went dark";
  }
  EXPECT_EQ(host_->presents(), settled) << "drawn again while steady";
  console_->SetSteadyBlink(false);
  EXPECT_TRUE(Eventually([&] {
    console_->KeyWaiting();
    return host_->presents() >= settled + 2;
  })) << "the blink did not come back";
}

TEST_F(WindowDisplay, IdlePollsSleepInsteadOfSpinning) {
  auto& cells = KeepCells(SteadyScreen());
  console_->AttachText(pc::TextMemory(cells));
  console_->SetCursorShape(pc::kCursorHidden);
  Settle();
  const auto start = Clock::now();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(console_->KeyWaiting());
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(250));
}

TEST_F(WindowDisplay, WaitsKeepTimeAndKeepKeysTypedMeanwhile) {
  auto& cells = KeepCells(SteadyScreen());
  console_->AttachText(pc::TextMemory(cells));
  console_->Wait(0);
  // Long enough after that wait for the next to start a chain of its own.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto start = Clock::now();
  for (int i = 0; i < 100; ++i) console_->Wait(3000);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
  ASSERT_TRUE(window_test::TypeKeys(g_server.display, window_, {"x"}));
  EXPECT_TRUE(Eventually([&] {
    console_->Wait(20'000);
    return console_->KeyWaiting();
  }));
  EXPECT_EQ(console_->ReadKey(), 'x');
}

}  // namespace
}  // namespace platform
