// The PC as the programs see it: a text screen in memory, a cursor, a key
// source that delivers PC key bytes, a clock, and a pixel surface for the
// graphics modes. Terminal, window and headless displays implement it; the
// programs reach the machine only through this interface.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pc/pixel_frame.h"
#include "pc/text_mode.h"

namespace platform {

using pc::kTextBytes;
using pc::kTextCells;
using pc::kTextColumns;
using pc::kTextRows;
using pc::PixelFrame;
using pc::TextMemory;

class Console {
 public:
  virtual ~Console() = default;

  // The text memory the display shows. It stays owned by the caller and is
  // read whenever the display presents, and once more for the snapshot after
  // the program's body has ended: it must outlive the run.
  virtual void AttachText(pc::TextMemory cells) = 0;
  virtual void SetCursorShape(std::uint16_t shape) = 0;
  // Switch from text to a graphics picture: the frame is shown until text
  // is attached again. The frame is copied.
  virtual void ShowPixels(const pc::PixelFrame& frame) = 0;

  // True when a key byte is waiting. Presents first; never waits.
  virtual bool KeyWaiting() = 0;
  // The next key byte without removing it; only valid after KeyWaiting().
  virtual std::uint8_t PeekKey() = 0;
  // Waits for a key byte (presenting first) and removes it.
  virtual std::uint8_t ReadKey() = 0;
  // Presents, then waits the given time against an absolute deadline.
  virtual void Wait(std::uint32_t microseconds) = 0;

  // What the snapshot of a run shows: the attached text memory, and the
  // last graphics picture shown (kept after text is attached again).
  virtual std::optional<pc::TextMemory> AttachedText() const = 0;
  virtual std::optional<pc::PixelFrame> LastPixels() const = 0;

  // One line saying which keys do what, shown where the display has room
  // beside the PC's screen (a terminal taller than 25 rows) and never part
  // of it. Empty for none; displays without room ignore it.
  virtual void ShowKeyHints(std::string_view hints) { (void)hints; }

  // What the screen shows, in words, for a display that gives them to a
  // screen reader (the web page): what it is ("The ARTICLES menu, ..."), a
  // line to announce now that it changed (a menu's highlighted item; empty
  // for none) and the screen's text, lines apart, all in UTF-8. Said
  // whenever the screen's meaning changes; other displays ignore it.
  virtual void DescribeScreen(std::string_view what, std::string_view announce, std::string_view text) {
    (void)what;
    (void)announce;
    (void)text;
  }

  // The name of what the screen shows, as the program's own command line
  // would open it ("3.1" for an article; empty for its title board or a
  // screen without one), for a display with an address to keep it in (the
  // web page), so a link opens the same. Other displays ignore it.
  virtual void NameScreen(std::string_view name) { (void)name; }

  // Shows blinking characters lit and still instead of blinking, for
  // readers who find blinking hard to bear. Only the display changes: the
  // text memory keeps its blink bits, so a snapshot is drawn as before.
  // Displays that show nothing (headless) ignore it.
  virtual void SetSteadyBlink(bool steady) { (void)steady; }

  // Gives the host back its terminal or window. Called once on every way
  // out; the last picture stays visible where the host allows it.
  virtual void Shutdown() = 0;
};

}  // namespace platform
