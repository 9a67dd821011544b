/*
 * Shows the console's screen in an SDL window and turns the window's events into key bytes.
 * Present uploads a changed picture whole, or just the text cells that need it, and then puts the
 * result into the window. Pump handles the waiting events before it sleeps. The two meet in
 * view_changed_ and picture_lost_, which events set and the next Present acts on and clears. After
 * Shutdown, Pump handles no events and Present draws nothing.
 */
#include "platform/window/window_console.h"

#include <SDL.h>

#include <algorithm>

#include "platform/host_console.h"
#include "platform/program_exit.h"
#include "platform/vga_font_file.h"
#include "platform/wait_clock.h"
#include "platform/window/window_keys.h"

namespace platform {
namespace {

// The last stretch of a wait is slept to the exact deadline instead.
constexpr std::uint64_t kExactSleepNs = 2 * kNsPerMs;
// Dirty cells this close together in a row go to the desktop as one
// rectangle: a rectangle's own cost outweighs a few clean cells in it.
constexpr int kJoinGapCells = 2;

}  // namespace

std::unique_ptr<WindowHost> WindowHost::Open(const std::string& title, const std::string& window_class,
                                             std::string* error) {
  auto font = LoadVgaFont(error);
  if (!font) return nullptr;
  std::unique_ptr<WindowHost> host(new WindowHost(*font));
  // On failure the host is destroyed here and its destructor calls CloseWindowScreen, which
  // therefore has to cope with a screen that did not open fully.
  if (!OpenWindowScreen(host->screen_, title, window_class, error)) return nullptr;
  // Sized once for the whole text picture, before any drawing: later frames may redraw single rows
  // in it and rely on the others keeping their pixels.
  host->text_pixels_.assign(static_cast<std::size_t>(pc::kTextPictureWidth) * pc::kTextPictureHeight, 0);
  return host;
}

std::unique_ptr<Console> OpenWindowConsole(const std::string& title, const std::string& window_class,
                                           std::string* error) {
  std::unique_ptr<WindowHost> host = WindowHost::Open(title, window_class, error);
  if (!host) return nullptr;
  return std::make_unique<HostConsole>(std::move(host));
}

WindowHost::~WindowHost() {
  if (!shut_down_) Shutdown();
}

void WindowHost::Pump(KeyQueue& keys, std::uint64_t timeout_ns, PumpFor) {
  const std::uint64_t start = MonotonicNs();
  PumpEvents(keys);
  if (timeout_ns == 0 || shut_down_) return;
  // Woken at least this often, as an idle poll is.
  timeout_ns = std::min(timeout_ns, kIdleWaitMs * kNsPerMs);
  if (timeout_ns > kExactSleepNs) {
    SDL_Event event;
    // One millisecond is held back, as the event wait may overrun: 16.7 ms asks SDL for 15. Pump
    // then returns early and leaves the rest to a later call. Above the 2 ms threshold the
    // argument is at least 1, so this does wait.
    if (SDL_WaitEventTimeout(&event, static_cast<int>((timeout_ns - kNsPerMs) / kNsPerMs))) {
      HandleEvent(event, keys);
      PumpEvents(keys);
    }
  } else {
    // Counted from before the events were handled, so the time they took is not added. No key cuts
    // this sleep short; one that arrives now is read by the next Pump.
    SleepUntilNs(start + timeout_ns);
  }
}

void WindowHost::Shutdown() {
  CloseWindowScreen(screen_);
  shut_down_ = true;
}

std::optional<pc::PixelFrame> WindowHost::ReadBackPicture() {
  auto frame = platform::ReadBackPicture(screen_);
  // Switching render targets may leave the window's own buffer stale; the
  // surface is only read.
  if (!screen_.on_surface) view_changed_ = true;
  return frame;
}

ViewRect WindowHost::PictureView() const { return platform::PictureView(screen_); }

std::uint32_t WindowHost::WindowId() const { return screen_.window ? SDL_GetWindowID(screen_.window) : 0; }

bool WindowHost::Present(ShownScreen& shown, std::uint64_t now_ms) {
  if (shut_down_) return false;
  if (picture_lost_) {
    // The loss is expressed through the flags the normal paths already test, so the code below
    // uploads everything again without a case of its own.
    shown.damage.drawn = false;
    shown.pixels_changed = shown.showing_pixels;
    picture_lost_ = false;
  }
  bool changed = view_changed_;
  // changed decides whether to present at all, whole whether the entire window is drawn. An
  // uncovered window with no dirty cell sets both, and the picture already held is shown again
  // without an upload.
  bool whole = view_changed_;
  if (shown.showing_pixels && shown.pixels) {
    if (shown.pixels_changed) {
      // A picture is sent whole once, then sits still.
      const pc::PixelFrame& frame = *shown.pixels;
      ResizePicture(screen_, frame.width, frame.height, frame.aspect_x, frame.aspect_y);
      UploadPictureRows(screen_, frame.pixels, 0, frame.height - 1);
      shown.pixels_changed = false;
      // The upload replaced the text, so a return to text must draw every cell.
      shown.damage.drawn = false;
      changed = true;
      whole = true;
    }
  } else if (shown.text) {
    if (ResizePicture(screen_, pc::kTextPictureWidth, pc::kTextPictureHeight, 4, 3)) {
      shown.damage.drawn = false;
      whole = true;
    }
    // PresentText has to stand left of the ||: the other way round, a changed view would skip the
    // call and show the picture without its newest cells.
    changed = PresentText(shown, now_ms) || changed;
  }
  if (!changed) return false;
  PresentPicture(screen_, whole);
  ++presents_;
  if (whole) ++whole_presents_;
  view_changed_ = false;
  return true;
}

bool WindowHost::PresentText(ShownScreen& shown, std::uint64_t now_ms) {
  const pc::TextLook look = LookAt(now_ms, shown.cursor_shape, shown.steady_blink);
  const pc::TextMemory cells = *shown.text;
  std::array<bool, pc::kTextCells> dirty{};
  const int dirty_count = FindDirtyCells(shown.damage, cells, look, dirty);
  if (dirty_count == 0) return false;
  // Past half the cells one full upload replaces many small ones. With 80x25 cells, 1001 dirty
  // ones go whole and 1000 go by runs.
  if (dirty_count > pc::kTextCells / 2) {
    pc::DrawTextRows(cells, font_, look, 0, pc::kTextRows - 1, text_pixels_);
    UploadPictureRows(screen_, text_pixels_, 0, pc::kTextPictureHeight - 1);
  } else {
    UploadDirtyCells(cells, look, dirty);
  }
  MarkDrawn(shown.damage, cells);
  return true;
}

void WindowHost::UploadDirtyCells(pc::TextMemory cells, const pc::TextLook& look,
                                  const std::array<bool, pc::kTextCells>& dirty) {
  for (int row = 0; row < pc::kTextRows; ++row) {
    const bool* in_row = dirty.data() + row * pc::kTextColumns;
    if (std::find(in_row, in_row + pc::kTextColumns, true) == in_row + pc::kTextColumns) continue;
    // The row is drawn whole into text_pixels_, though only its dirty runs are uploaded.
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
      // The bound moves along with last. With dirty cells at 3, 6 and 10, the search from 3
      // reaches 6 and takes it, then reaches only 9, so the run is 3 to 6 and 10 starts another.
      for (int next = col + 1; next < pc::kTextColumns && next <= last + kJoinGapCells + 1; ++next) {
        if (in_row[next]) last = next;
      }
      // Cells become pixels here: with 8x16 glyphs, cells 3 to 6 of row 2 give x 24, y 32, width
      // 32 and height 16.
      UploadPictureRect(screen_, text_pixels_,
                        PictureRect{first * pc::kGlyphWidth, row * pc::kGlyphHeight,
                                    (last - first + 1) * pc::kGlyphWidth, pc::kGlyphHeight});
      col = last + 1;
    }
  }
}

void WindowHost::PumpEvents(KeyQueue& keys) {
  SDL_Event event;
  while (!shut_down_ && SDL_PollEvent(&event)) HandleEvent(event, keys);
}

void WindowHost::HandleEvent(const SDL_Event& event, KeyQueue& keys) {
  switch (event.type) {
    case SDL_QUIT:
      // The exception leaves through Pump, so whatever is on the stack above it must unwind
      // properly; events still queued are not handled.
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
      // All bytes of one key press go over in a single call, while in typed text below each byte
      // is a key of its own.
      PutWholeKey(keys, {press.bytes.data(), static_cast<std::size_t>(press.count)});
      break;
    }
    case SDL_TEXTINPUT:
      for (const char byte : TranslateText(event.text.text)) {
        const auto code = static_cast<std::uint8_t>(byte);
        PutWholeKey(keys, {&code, 1});
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The renderer lost its textures: make the picture anew.
      DropPicture(screen_);
      // A device reset needs the same full redraw as a target reset; dropping the picture is the
      // only extra step.
      [[fallthrough]];
    case SDL_RENDER_TARGETS_RESET:
      picture_lost_ = true;
      view_changed_ = true;
      break;
    default:
      break;
  }
}

}  // namespace platform
