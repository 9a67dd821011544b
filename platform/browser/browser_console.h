// The PC shown in a web page: the text screen drawn through the VGA font at
// 640x400 into the page's canvas, graphics pictures at their own
// resolution, both over a 4:3 monitor shape. Keys come from the page's
// keyboard events (and its touch pad) as PC key bytes. It presents when
// the program waits, only when something changed or the blink turned, and
// every wait gives the browser back its thread (Asyncify), so an idle
// program sleeps in the browser's event loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/text_picture.h"
#include "pc/vga_font.h"
#include "platform/console.h"
#include "platform/key_buffer.h"
#include "platform/text_damage.h"

namespace platform {

class BrowserConsole final : public Console {
 public:
  explicit BrowserConsole(const pc::VgaFont& font);
  ~BrowserConsole() override;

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
  void DescribeScreen(std::string_view what, std::string_view announce, std::string_view text) override;
  void Shutdown() override;

  // A key the page translated; it goes in whole, or is dropped when the
  // buffer is full.
  void TypeBytes(const std::uint8_t* bytes, int count);
  // The page's view changed shape: fit the picture to it again.
  void Refit();

 private:
  void Present();
  bool PresentText(std::uint64_t now_ms);
  void SendRows(const std::vector<std::uint32_t>& pixels, int width, int height, int first_line, int last_line,
                int aspect_x, int aspect_y);
  // Sleeps in the browser until a key comes or timeout_ms pass (never when
  // negative), waking for the blink's next turn.
  void WaitForEvent(double timeout_ms, bool for_key);
  std::uint64_t NowMs() const;
  // Gives the page the screen's words when they changed, with the picture.
  void PresentWords();

  pc::VgaFont font_;
  ShownScreen shown_;
  // The text as last drawn.
  std::vector<std::uint32_t> text_pixels_;
  std::vector<std::uint32_t> canvas_bytes_;
  // The size the page was last told, to fit it again on a resize.
  int shown_width_ = 0;
  int shown_height_ = 0;
  int shown_aspect_x_ = 4;
  int shown_aspect_y_ = 3;
  KeyQueue keys_;
  // The program worked (read a key, waited) since it last polled.
  bool busy_since_poll_ = true;
  std::uint64_t start_ns_ = 0;
  std::uint64_t deadline_ns_ = 0;
  bool shut_down_ = false;
  // The screen in words, as the program last described it.
  std::string words_what_;
  std::string words_announce_;
  std::string words_text_;
  bool words_changed_ = false;
};

// The console the page's events go to while a program runs.
BrowserConsole* ActiveBrowserConsole();

}  // namespace platform
