// The PC shown in a desktop window: the text screen drawn through the VGA
// font at 640x400, graphics pictures at their own resolution, both over a
// 4:3 monitor shape. Keys typed into the window give PC key bytes. It
// presents whenever the program waits, and only the cells that changed or
// whose blink turned; an idle program sleeps in the window's event wait.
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
#include "platform/key_buffer.h"
#include "platform/text_damage.h"
#include "platform/window/window_screen.h"

union SDL_Event;

namespace platform {

class WindowConsole final : public Console {
 public:
  // Opens the window; nothing, with a one-line reason in error, when there
  // is no desktop to open it on or the VGA font is missing.
  static std::unique_ptr<WindowConsole> Open(const std::string& title, std::string* error);
  ~WindowConsole() override;

  void AttachText(pc::TextMemory cells) override;
  void SetCursorShape(std::uint16_t shape) override;
  void ShowPixels(const pc::PixelFrame& frame) override;
  bool KeyWaiting() override;
  std::uint8_t PeekKey() override;
  std::uint8_t ReadKey() override;
  void Wait(std::uint32_t microseconds) override;
  std::optional<pc::TextMemory> AttachedText() const override { return shown_.text; }
  std::optional<pc::PixelFrame> LastPixels() const override { return shown_.pixels; }
  void SetSteadyBlink(bool steady) override { shown_.steady_blink = steady; }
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
  explicit WindowConsole(pc::VgaFont font) : font_(font) {}

  void Present();
  // Draws the cells that changed; true when any did.
  bool PresentText(std::uint64_t now_ms);
  void UploadDirtyCells(pc::TextMemory cells, const pc::TextLook& look, const std::array<bool, pc::kTextCells>& dirty);
  void PumpEvents();
  void WaitForEvent(std::uint64_t now_ms, std::uint64_t timeout_ms);
  void HandleEvent(const SDL_Event& event);
  std::uint64_t NowMs() const;

  pc::VgaFont font_;
  WindowScreen screen_;
  ShownScreen shown_;
  bool view_changed_ = true;
  // The text as last drawn into the picture.
  std::vector<std::uint32_t> text_pixels_;
  KeyQueue keys_;
  std::uint64_t start_ns_ = 0;
  std::uint64_t deadline_ns_ = 0;
  std::uint64_t presents_ = 0;
  std::uint64_t whole_presents_ = 0;
  bool shut_down_ = false;
};

}  // namespace platform
