// The window's own surface, as the X server shows it (every pixel grabbed
// back), against the picture the PNG snapshots are drawn by, while only
// the changed cells are sent: blink turns, a cell changed, a menu opening,
// its highlight moving and the menu closing on the real title board.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pc/text_picture.h"
#include "platform/host_console.h"
#include "platform/vga_font_file.h"
#include "platform/window/window_console.h"
#include "reader/cannon.h"
#include "reader/magazine.h"
#include "reader/menus.h"
#include "reader/score.h"
#include "reader/start_up.h"
#include "tests/window_xserver.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kGenerousMs = 20000;
constexpr std::uint32_t kPollUs = 10'000;

window_test::XServer g_server;

class XServerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    // Room for twice 640x480: text rows land on 2.4 window rows each.
    ASSERT_TRUE(window_test::StartXServer(g_server, 1600, 1200, &error)) << error;
    setenv("DISPLAY", g_server.display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("PC_WINDOW_PRESENT", "surface", 1);
  }
  void TearDown() override { window_test::StopXServer(g_server); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new XServerEnvironment);

// The dot of `dots` whose patch holds the centre of window pixel `pixel`
// of a view `span` pixels long: nearest neighbour.
int DotUnder(int pixel, int span, int dots) { return static_cast<int>((pixel + 0.5) * dots / span); }

// Every pixel of the grab: the picture's dot inside the view, black
// around it. Gives the first pixel that differs in why.
bool ShowsEveryPixel(const pc::PixelFrame& grab, const ViewRect& view, const pc::PixelFrame& picture,
                     std::string* why) {
  for (int y = 0; y < grab.height; ++y) {
    for (int x = 0; x < grab.width; ++x) {
      std::uint32_t want = 0;
      if (x >= view.x && x < view.x + view.w && y >= view.y && y < view.y + view.h) {
        const int px = DotUnder(x - view.x, view.w, picture.width);
        const int py = DotUnder(y - view.y, view.h, picture.height);
        want = picture.pixels[static_cast<std::size_t>(py) * picture.width + px];
      }
      const std::uint32_t got = grab.pixels[static_cast<std::size_t>(y) * grab.width + x];
      if (got != want) {
        *why = "window pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(got) +
               ", the picture has " + std::to_string(want) + " (cell row " +
               std::to_string((y - view.y) * pc::kTextRows / view.h) + ")";
        return false;
      }
    }
  }
  return true;
}

// A console that, each time the program reads the first byte of a key,
// looks at what the window shows first.
class LookingConsole final : public Console {
 public:
  LookingConsole(Console& inner, std::function<void()> look) : inner_(inner), look_(std::move(look)) {}
  void AttachText(pc::TextMemory cells) override { inner_.AttachText(cells); }
  void SetCursorShape(std::uint16_t shape) override { inner_.SetCursorShape(shape); }
  void ShowPixels(const pc::PixelFrame& frame) override { inner_.ShowPixels(frame); }
  bool KeyWaiting() override { return inner_.KeyWaiting(); }
  std::uint8_t PeekKey() override { return inner_.PeekKey(); }
  std::uint8_t ReadKey() override {
    if (!scan_next_) {
      inner_.Wait(0);
      look_();
    }
    const std::uint8_t key = inner_.ReadKey();
    scan_next_ = key == 0;
    return key;
  }
  void Wait(std::uint32_t microseconds) override { inner_.Wait(microseconds); }
  std::optional<pc::TextMemory> AttachedText() const override { return inner_.AttachedText(); }
  std::optional<pc::PixelFrame> LastPixels() const override { return inner_.LastPixels(); }
  void Shutdown() override {}

 private:
  Console& inner_;
  std::function<void()> look_;
  bool scan_next_ = false;
};

class WindowSurfaceShown : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(ZAVOVU_BIN_DIR), 0) << "the data file lives in " << ZAVOVU_BIN_DIR;
    std::string error;
    auto host = WindowHost::Open("ZAVOVU", "zavovu", &error);
    host_ = host.get();
    if (host) console_ = std::make_unique<HostConsole>(std::move(host));
    ASSERT_TRUE(console_) << error;
    ASSERT_TRUE(host_->DrawsOnSurface());
    auto font = platform::LoadVgaFont(&error);
    ASSERT_TRUE(font) << error;
    font_ = *font;
    auto window = window_test::AwaitWindow(g_server.display, "ZAVOVU", kGenerousMs);
    ASSERT_TRUE(window);
    window_ = *window;
  }
  void TearDown() override {
    if (console_) console_->Shutdown();
  }

  // The window shows the attached cells in one of the two blink phases;
  // which one, or nothing when it shows neither.
  std::optional<bool> ShownBlinkPhase(std::string* why) {
    const auto grab = window_test::GrabWindow(g_server.display, window_);
    if (!grab) {
      *why = "no grab";
      return std::nullopt;
    }
    const ViewRect view = host_->PictureView();
    for (const bool lit : {true, false}) {
      pc::TextLook look;
      look.blink_lit = lit;
      if (ShowsEveryPixel(*grab, view, pc::DrawTextPicture(*console_->AttachedText(), font_, look), why)) return lit;
    }
    return std::nullopt;
  }

  // Polls until the window has drawn what the desktop's first exposures
  // ask for and shows the cells.
  void Settle() {
    std::string why;
    const auto give_up = Clock::now() + std::chrono::milliseconds(kGenerousMs);
    while (Clock::now() < give_up) {
      console_->Wait(kPollUs);
      if (ShownBlinkPhase(&why)) break;
    }
    settled_whole_ = host_->whole_presents();
  }

  // The console reads the magazine's screen until it shuts down, in
  // TearDown, so the magazine lives in the fixture.
  std::unique_ptr<reader::Magazine> magazine_;
  std::unique_ptr<HostConsole> console_;
  WindowHost* host_ = nullptr;
  pc::VgaFont font_;
  unsigned long window_ = 0;
  std::uint64_t settled_whole_ = 0;
};

TEST_F(WindowSurfaceShown, TitleBoardShowsTheSnapshotPictureThroughBlinkTurnsAndChangedCells) {
  magazine_ = std::make_unique<reader::Magazine>();
  auto& magazine = magazine_;
  reader::AttachScreen(magazine->kit, *console_);
  reader::StartUp(*magazine);
  reader::DrawScore(magazine->kit, magazine->game.Score);
  reader::DrawCannon(magazine->kit, magazine->game.CannonX);
  Settle();
  // Twice 640x480: each text row lands on 2.4 window rows.
  EXPECT_EQ(host_->PictureView().h, 960);
  std::string why;
  std::optional<bool> phase = ShownBlinkPhase(&why);
  ASSERT_TRUE(phase) << why;
  // Four blink turns of the cannon, each shown in the other phase.
  for (int turn = 0; turn < 4; ++turn) {
    const std::uint64_t presents = host_->presents();
    const auto give_up = Clock::now() + std::chrono::milliseconds(kGenerousMs);
    while (host_->presents() == presents && Clock::now() < give_up) console_->KeyWaiting();
    // The X server takes the update a moment after the present, and a
    // loaded one later still: look again (the blink going on) until it
    // shows the turn.
    std::optional<bool> now = ShownBlinkPhase(&why);
    while ((!now || *now == *phase) && Clock::now() < give_up) {
      console_->KeyWaiting();
      now = ShownBlinkPhase(&why);
    }
    ASSERT_TRUE(now) << "after blink turn " << turn << ": " << why;
    EXPECT_NE(*now, *phase) << "blink turn " << turn;
    phase = now;
  }
  // Cells changed here and there: the cannon moved, a shot, the score.
  magazine->game.CannonX = 52;
  reader::DrawCannon(magazine->kit, magazine->game.CannonX);
  magazine->kit.Screen[10 * 80 + 5] = {0x18, 0x0F};
  magazine->kit.Screen[24 * 80 + 79] = {'#', 0x4E};
  magazine->kit.Screen[0] = {'@', 0x9A};  // blinking from now on
  console_->Wait(0);
  EXPECT_TRUE(ShownBlinkPhase(&why)) << "after cells changed: " << why;
  EXPECT_EQ(host_->whole_presents(), settled_whole_) << "drawn whole instead of the changed cells";
}

TEST_F(WindowSurfaceShown, MenuOpeningMovingAndClosingShowsTheSnapshotPicture) {
  magazine_ = std::make_unique<reader::Magazine>();
  auto& magazine = magazine_;
  std::vector<std::string> failures;
  int looks = 0;
  LookingConsole looking(*console_, [&] {
    ++looks;
    std::string why;
    if (!ShownBlinkPhase(&why)) failures.push_back("at key " + std::to_string(looks) + ": " + why);
  });
  reader::AttachScreen(magazine->kit, looking);
  reader::StartUp(*magazine);
  reader::DrawScore(magazine->kit, magazine->game.Score);
  reader::DrawCannon(magazine->kit, magazine->game.CannonX);
  Settle();
  ASSERT_TRUE(window_test::TypeKeys(g_server.display, window_, {"Down", "Down", "Up", "Escape"}));
  bool quit = false;
  reader::RunMenu(*magazine, 3, quit);
  console_->Wait(0);
  std::string why;
  EXPECT_TRUE(ShownBlinkPhase(&why)) << "after the menu closed: " << why;
  EXPECT_EQ(looks, 4);
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_EQ(host_->whole_presents(), settled_whole_) << "drawn whole instead of the changed cells";
}

}  // namespace
}  // namespace platform
