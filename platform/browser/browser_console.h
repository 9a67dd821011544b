// The PC shown in a web page: the text screen drawn through the VGA font at
// 640x400 into the page's canvas, graphics pictures at their own
// resolution, both over a 4:3 monitor shape. Keys come from the page's
// keyboard events (and its touch pad) as PC key bytes. The console
// presents when the program waits, the page draws only when something
// changed or the blink turned, and every wait gives the browser back its
// thread (Asyncify), so an idle program sleeps in the browser's event loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/text_picture.h"
#include "pc/vga_font.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/key_buffer.h"
#include "platform/text_damage.h"

namespace platform {

// The page as a host of the one console.
class BrowserHost final : public Host {
 public:
  explicit BrowserHost(const pc::VgaFont& font);
  ~BrowserHost() override;

  // It draws the blink's turns; an idle poll sleeps in the browser until a
  // key or the next turn.
  HostTraits Traits() const override { return HostTraits{true, kPumpForever, steady_at_start_}; }
  bool Present(ShownScreen& screen, std::uint64_t now_ms) override;
  // Gives the browser its thread back until a key comes or the time is up.
  void Pump(KeyQueue& keys, std::uint64_t timeout_ns, PumpFor what) override;
  void ShowKeyHints(std::string_view hints) override;
  void DescribeScreen(std::string_view what, std::string_view announce, std::string_view text) override;
  void NameScreen(std::string_view name) override;
  void Shutdown() override;

  // The page's steady blink switch changed, while the program sleeps: the
  // next present shows it.
  void SetSteadyBlink(bool steady) { steady_asked_ = steady; }
  // A key the page translated; it goes in whole, or is dropped when the
  // buffer is full. The page runs only while the program sleeps in a pump.
  void TypeBytes(const std::uint8_t* bytes, int count);
  // The page's view changed shape: fit the picture to it again.
  void Refit();

 private:
  bool PresentText(ShownScreen& screen, const pc::TextLook& look);
  // Gives the page the screen's words and name when they changed, with the
  // picture.
  void PresentWords();
  // Lines first_line..last_line of a picture, dots first_x up to end_x.
  struct Band {
    int first_line;
    int last_line;
    int first_x;
    int end_x;
  };
  void SendRows(const std::vector<std::uint32_t>& pixels, int width, int height, const Band& band, int aspect_x,
                int aspect_y);

  pc::VgaFont font_;
  // The text as last drawn.
  std::vector<std::uint32_t> text_pixels_;
  std::vector<std::uint32_t> canvas_bytes_;
  // The size the page was last told, to fit it again on a resize.
  int shown_width_ = 0;
  int shown_height_ = 0;
  int shown_aspect_x_ = 4;
  int shown_aspect_y_ = 3;
  // The console's key buffer while a pump sleeps.
  KeyQueue* pumping_into_ = nullptr;
  // The screen last presented, drawn once more as it stays on the page.
  ShownScreen* last_shown_ = nullptr;
  bool shut_down_ = false;
  bool steady_at_start_ = false;
  std::optional<bool> steady_asked_;
  // The screen in words, as the program last described it.
  std::string words_what_;
  std::string words_announce_;
  std::string words_text_;
  bool words_changed_ = false;
  std::string name_;
  bool name_changed_ = false;
};

// The host the page's events go to while a program runs.
BrowserHost* ActiveBrowserHost();

}  // namespace platform
