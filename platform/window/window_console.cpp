#include "platform/window/window_console.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "pc/attribute.h"
#include "platform/program_exit.h"
#include "platform/wait_clock.h"
#include "platform/window/window_keys.h"

namespace platform {
namespace {

constexpr std::uint64_t kNsPerMs = 1'000'000;
constexpr std::uint64_t kNsPerUs = 1'000;
// An idle poll sleeps in the event wait this long at most before it
// answers that no key is there; a key or a blink turn wakes it earlier.
constexpr std::uint64_t kIdleWaitMs = 100;
// The last stretch of a wait is slept to the exact deadline instead.
constexpr std::uint64_t kExactSleepNs = 2 * kNsPerMs;
// Like the BIOS's buffer, though roomier: keys beyond it are dropped.
constexpr std::size_t kKeyBufferBytes = 256;
// Dirty cells this close together in a row go to the desktop as one
// rectangle: a rectangle's own cost outweighs a few clean cells in it.
constexpr int kJoinGapCells = 2;

}  // namespace

std::unique_ptr<WindowConsole> WindowConsole::Open(const std::string& title, std::string* error) {
  auto font = pc::LoadVgaFont(error);
  if (!font) return nullptr;
  std::unique_ptr<WindowConsole> console(new WindowConsole(*font));
  if (!OpenWindowScreen(console->screen_, title, error)) return nullptr;
  console->text_pixels_.assign(static_cast<std::size_t>(pc::kTextPictureWidth) * pc::kTextPictureHeight, 0);
  console->start_ns_ = MonotonicNs();
  return console;
}

WindowConsole::~WindowConsole() {
  if (!shut_down_) Shutdown();
}

void WindowConsole::AttachText(pc::TextMemory cells) {
  text_.emplace(cells);
  showing_pixels_ = false;
  cells_drawn_ = false;
}

void WindowConsole::SetCursorShape(std::uint16_t shape) { cursor_shape_ = shape; }

void WindowConsole::ShowPixels(const pc::PixelFrame& frame) {
  pixels_ = frame;
  // Dots a frame lacks are shown black rather than left to chance.
  if (pixels_->width > 0 && pixels_->height > 0) {
    pixels_->pixels.resize(static_cast<std::size_t>(pixels_->width) * pixels_->height, 0);
  }
  showing_pixels_ = true;
  pixels_changed_ = true;
}

bool WindowConsole::KeyWaiting() {
  PumpEvents();
  Present();
  if (keys_.empty()) {
    WaitForEvent(NowMs(), kIdleWaitMs);
    PumpEvents();
    Present();
  }
  return !keys_.empty();
}

std::uint8_t WindowConsole::PeekKey() {
  while (keys_.empty()) {
    WaitForEvent(NowMs(), kIdleWaitMs);
    PumpEvents();
    Present();
  }
  return keys_.front();
}

std::uint8_t WindowConsole::ReadKey() {
  PumpEvents();
  Present();
  const std::uint8_t key = PeekKey();
  keys_.pop_front();
  return key;
}

void WindowConsole::Wait(std::uint32_t microseconds) {
  Present();
  deadline_ns_ = NextWaitDeadline(deadline_ns_, MonotonicNs(), static_cast<std::uint64_t>(microseconds) * kNsPerUs);
  for (;;) {
    PumpEvents();
    Present();
    const std::uint64_t now = MonotonicNs();
    if (now >= deadline_ns_) break;
    const std::uint64_t left = deadline_ns_ - now;
    if (left > kExactSleepNs) {
      WaitForEvent(NowMs(), (left - kNsPerMs) / kNsPerMs);
    } else {
      SleepUntilNs(deadline_ns_);
    }
  }
}

void WindowConsole::Shutdown() {
  CloseWindowScreen(screen_);
  shut_down_ = true;
}

std::optional<pc::PixelFrame> WindowConsole::ReadBackPicture() {
  auto frame = platform::ReadBackPicture(screen_);
  // Switching render targets may leave the window's own buffer stale; the
  // surface is only read.
  if (!screen_.on_surface) view_changed_ = true;
  return frame;
}

ViewRect WindowConsole::PictureView() const { return platform::PictureView(screen_); }

std::uint32_t WindowConsole::WindowId() const { return screen_.window ? SDL_GetWindowID(screen_.window) : 0; }

std::uint64_t WindowConsole::NowMs() const { return (MonotonicNs() - start_ns_) / kNsPerMs; }

std::optional<std::uint64_t> WindowConsole::MsToBlinkTurn(std::uint64_t now_ms) const {
  if (showing_pixels_ || !text_) return std::nullopt;
  std::optional<std::uint64_t> next;
  if (text_blinks_) next = pc::kBlinkHalfPeriodMs - now_ms % pc::kBlinkHalfPeriodMs;
  if (pc::MapCursorShape(cursor_shape_).shown) {
    const std::uint64_t cursor = pc::kCursorBlinkHalfPeriodMs - now_ms % pc::kCursorBlinkHalfPeriodMs;
    if (!next || cursor < *next) next = cursor;
  }
  return next;
}

void WindowConsole::Present() {
  if (shut_down_) return;
  bool changed = view_changed_;
  bool whole = view_changed_;
  if (showing_pixels_ && pixels_) {
    if (pixels_changed_) {
      // A picture is sent whole once, then sits still.
      ResizePicture(screen_, pixels_->width, pixels_->height, pixels_->aspect_x, pixels_->aspect_y);
      UploadPictureRows(screen_, pixels_->pixels, 0, pixels_->height - 1);
      pixels_changed_ = false;
      cells_drawn_ = false;
      changed = true;
      whole = true;
    }
  } else if (text_) {
    if (ResizePicture(screen_, pc::kTextPictureWidth, pc::kTextPictureHeight, 4, 3)) {
      cells_drawn_ = false;
      whole = true;
    }
    changed = PresentText(NowMs()) || changed;
  }
  if (!changed) return;
  PresentPicture(screen_, whole);
  ++presents_;
  if (whole) ++whole_presents_;
  view_changed_ = false;
}

bool WindowConsole::PresentText(std::uint64_t now_ms) {
  pc::TextLook look;
  look.blink_lit = pc::BlinkLitAt(now_ms);
  look.cursor_shape = cursor_shape_;
  look.cursor_lit = pc::CursorLitAt(now_ms);
  const bool blink_turned = look.blink_lit != drawn_look_.blink_lit;
  const bool cursor_shown = pc::MapCursorShape(cursor_shape_).shown;
  const bool cursor_turned =
      look.cursor_shape != drawn_look_.cursor_shape || (cursor_shown && look.cursor_lit != drawn_look_.cursor_lit);
  const int cursor_cell = look.cursor_row * pc::kTextColumns + look.cursor_column;
  const int drawn_cursor_cell = drawn_look_.cursor_row * pc::kTextColumns + drawn_look_.cursor_column;
  const pc::TextMemory cells = *text_;
  // Only the cells that look different now: changed, blinking when the
  // blink turned, or under the cursor when it turned or moved.
  std::array<bool, pc::kTextCells> dirty{};
  int dirty_count = 0;
  text_blinks_ = false;
  for (int cell = 0; cell < pc::kTextCells; ++cell) {
    const std::size_t at = static_cast<std::size_t>(cell) * 2;
    const bool blinks = pc::Blinks(cells[at + 1]);
    text_blinks_ = text_blinks_ || blinks;
    const bool is_dirty =
        !cells_drawn_ || cells[at] != drawn_cells_[at] || cells[at + 1] != drawn_cells_[at + 1] ||
        (blinks && blink_turned) ||
        ((cursor_turned || cursor_cell != drawn_cursor_cell) && (cell == cursor_cell || cell == drawn_cursor_cell));
    dirty[static_cast<std::size_t>(cell)] = is_dirty;
    dirty_count += is_dirty ? 1 : 0;
  }
  drawn_look_ = look;
  if (dirty_count == 0) return false;
  if (dirty_count > pc::kTextCells / 2) {
    pc::DrawTextRows(cells, font_, look, 0, pc::kTextRows - 1, text_pixels_);
    UploadPictureRows(screen_, text_pixels_, 0, pc::kTextPictureHeight - 1);
  } else {
    UploadDirtyCells(cells, look, dirty);
  }
  std::memcpy(drawn_cells_.data(), cells.data(), pc::kTextBytes);
  cells_drawn_ = true;
  return true;
}

void WindowConsole::UploadDirtyCells(pc::TextMemory cells, const pc::TextLook& look,
                                     const std::array<bool, pc::kTextCells>& dirty) {
  for (int row = 0; row < pc::kTextRows; ++row) {
    const bool* in_row = dirty.data() + row * pc::kTextColumns;
    if (std::find(in_row, in_row + pc::kTextColumns, true) == in_row + pc::kTextColumns) continue;
    pc::DrawTextRows(cells, font_, look, row, row, text_pixels_);
    // Runs of dirty cells, a short gap of clean ones joined in: each run
    // is one rectangle for the desktop to take.
    int col = 0;
    while (col < pc::kTextColumns) {
      if (!in_row[col]) {
        ++col;
        continue;
      }
      const int first = col;
      int last = col;
      for (int next = col + 1; next < pc::kTextColumns && next <= last + kJoinGapCells + 1; ++next) {
        if (in_row[next]) last = next;
      }
      UploadPictureRect(screen_, text_pixels_,
                        PictureRect{first * pc::kGlyphWidth, row * pc::kGlyphHeight,
                                    (last - first + 1) * pc::kGlyphWidth, pc::kGlyphHeight});
      col = last + 1;
    }
  }
}

void WindowConsole::PumpEvents() {
  SDL_Event event;
  while (!shut_down_ && SDL_PollEvent(&event)) HandleEvent(event);
}

void WindowConsole::WaitForEvent(std::uint64_t now_ms, std::uint64_t timeout_ms) {
  if (shut_down_) return;
  if (const auto turn = MsToBlinkTurn(now_ms); turn && *turn < timeout_ms) timeout_ms = *turn;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms))) HandleEvent(event);
}

void WindowConsole::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw ProgramExit{255, {}};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          throw ProgramExit{255, {}};
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          // The window lost its picture or changed shape: draw it again.
          view_changed_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      const KeyPress press = TranslateKeyDown(event.key.keysym.sym, event.key.keysym.mod);
      if (press.command == WindowCommand::kToggleFullScreen) {
        ToggleFullScreen(screen_);
        view_changed_ = true;
      }
      PutWholeKey(keys_, {press.bytes.data(), static_cast<std::size_t>(press.count)}, kKeyBufferBytes);
      break;
    }
    case SDL_TEXTINPUT:
      for (const char byte : TranslateText(event.text.text)) {
        const auto code = static_cast<std::uint8_t>(byte);
        PutWholeKey(keys_, {&code, 1}, kKeyBufferBytes);
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The renderer lost its textures: make the picture anew.
      DropPicture(screen_);
      [[fallthrough]];
    case SDL_RENDER_TARGETS_RESET:
      cells_drawn_ = false;
      pixels_changed_ = showing_pixels_;
      view_changed_ = true;
      break;
    default:
      break;
  }
}

}  // namespace platform
