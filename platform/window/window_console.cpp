#include "platform/window/window_console.h"

#include <SDL.h>

#include <algorithm>

#include "platform/program_exit.h"
#include "platform/vga_font_file.h"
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
  auto font = LoadVgaFont(error);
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

void WindowConsole::AttachText(pc::TextMemory cells) { platform::AttachText(shown_, cells); }

void WindowConsole::SetCursorShape(std::uint16_t shape) { shown_.cursor_shape = shape; }

void WindowConsole::ShowPixels(const pc::PixelFrame& frame) { platform::ShowPixels(shown_, frame); }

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

void WindowConsole::Present() {
  if (shut_down_) return;
  bool changed = view_changed_;
  bool whole = view_changed_;
  if (shown_.showing_pixels && shown_.pixels) {
    if (shown_.pixels_changed) {
      // A picture is sent whole once, then sits still.
      const pc::PixelFrame& frame = *shown_.pixels;
      ResizePicture(screen_, frame.width, frame.height, frame.aspect_x, frame.aspect_y);
      UploadPictureRows(screen_, frame.pixels, 0, frame.height - 1);
      shown_.pixels_changed = false;
      shown_.damage.drawn = false;
      changed = true;
      whole = true;
    }
  } else if (shown_.text) {
    if (ResizePicture(screen_, pc::kTextPictureWidth, pc::kTextPictureHeight, 4, 3)) {
      shown_.damage.drawn = false;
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
  const pc::TextLook look = LookAt(now_ms, shown_.cursor_shape, shown_.steady_blink);
  const pc::TextMemory cells = *shown_.text;
  std::array<bool, pc::kTextCells> dirty{};
  const int dirty_count = FindDirtyCells(shown_.damage, cells, look, dirty);
  if (dirty_count == 0) return false;
  if (dirty_count > pc::kTextCells / 2) {
    pc::DrawTextRows(cells, font_, look, 0, pc::kTextRows - 1, text_pixels_);
    UploadPictureRows(screen_, text_pixels_, 0, pc::kTextPictureHeight - 1);
  } else {
    UploadDirtyCells(cells, look, dirty);
  }
  MarkDrawn(shown_.damage, cells);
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
  if (const auto turn = MsToBlinkTurn(shown_, now_ms); turn && *turn < timeout_ms) timeout_ms = *turn;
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
      if (press.command == KeyCommand::kToggleFullScreen) {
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
      shown_.damage.drawn = false;
      shown_.pixels_changed = shown_.showing_pixels;
      view_changed_ = true;
      break;
    default:
      break;
  }
}

}  // namespace platform
