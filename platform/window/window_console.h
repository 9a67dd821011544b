// The PC shown in a desktop window: the text screen drawn through the VGA
// font at 640x400, graphics pictures at their own resolution, both over a
// 4:3 monitor shape. Keys typed into the window give PC key bytes. The
// console presents whenever the program waits, and the window draws only
// the cells that changed or whose blink turned; an idle program sleeps in
// the window's event wait.
// Closing the window ends the program at once, as Ctrl-C does.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/text_picture.h"
#include "pc/vga_font.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/key_buffer.h"
#include "platform/text_damage.h"
#include "platform/wait_clock.h"
#include "platform/window/window_screen.h"

union SDL_Event;

namespace platform {

// The window as a host of the one console.
class WindowHost final : public Host {
 public:
  // Opens the window; nothing, with a one-line reason in error, when there
  // is no desktop to open it on or the VGA font is missing.
  static std::unique_ptr<WindowHost> Open(const std::string& title, const std::string& window_class,
                                          std::string* error);
  ~WindowHost() override;

  // It draws the blink's and the cursor's turns, so it is woken for them.
  HostTraits Traits() const override { return HostTraits{true, kIdleWaitMs * kNsPerMs}; }
  bool Present(ShownScreen& screen, std::uint64_t now_ms) override;
  void Pump(KeyQueue& keys, std::uint64_t timeout_ns, PumpFor what) override;
  void Shutdown() override;

  // What the window shows, read back at the picture's own size (640x400
  // for text), and where in the window it is drawn.
  std::optional<pc::PixelFrame> ReadBackPicture();
  ViewRect PictureView() const;
  std::uint32_t WindowId() const;
  // How many times the window was drawn, and how many of those drew all of
  // it rather than the cells that changed.
  std::uint64_t presents() const { return presents_; }
  std::uint64_t whole_presents() const { return whole_presents_; }
  // Whether it draws into the window's surface (no GPU) or a texture.
  bool DrawsOnSurface() const { return screen_.on_surface; }

 private:
  // An idle poll sleeps in the event wait this long at most before it
  // answers that no key is there; a key or a blink turn wakes it earlier.
  static constexpr std::uint64_t kIdleWaitMs = 100;

  explicit WindowHost(pc::VgaFont font) : font_(font) {}

  // Draws the cells that changed; true when any did.
  bool PresentText(ShownScreen& screen, std::uint64_t now_ms);
  void UploadDirtyCells(pc::TextMemory cells, const pc::TextLook& look, const std::array<bool, pc::kTextCells>& dirty);
  void PumpEvents(KeyQueue& keys);
  void HandleEvent(const SDL_Event& event, KeyQueue& keys);

  pc::VgaFont font_;
  WindowScreen screen_;
  bool view_changed_ = true;
  // The renderer lost what it drew: the shown screen must be drawn anew.
  bool picture_lost_ = false;
  // The text as last drawn into the picture.
  std::vector<std::uint32_t> text_pixels_;
  std::uint64_t presents_ = 0;
  std::uint64_t whole_presents_ = 0;
  bool shut_down_ = false;
};

// The console over a new window, for the window module's entry.
std::unique_ptr<Console> OpenWindowConsole(const std::string& title, const std::string& window_class,
                                           std::string* error);

}  // namespace platform
