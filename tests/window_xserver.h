// A private X server for the window tests: Xvfb on a display number of its
// own choosing, screenshots of windows on it, and keys typed into them.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/pixel_frame.h"

namespace window_test {

struct XServer {
  pid_t pid = -1;
  std::string display;  // ":N"
};

// Starts Xvfb with one screen of this size in 24-bit colour, and any more
// arguments given ("-extension", "MIT-SHM"). False, with the reason in
// error, when it cannot be started.
bool StartXServer(XServer& server, int width, int height, std::string* error,
                  const std::vector<std::string>& extra_arguments = {});
void StopXServer(XServer& server);

// The mapped window whose title is this, if there is one; with a process
// id, only a window that process owns (its _NET_WM_PID), so a window of a
// run that just ended is never taken for the next one's.
std::optional<unsigned long> FindWindow(const std::string& display, const std::string& title, pid_t owner = 0);
// Polls for the window for up to timeout_ms.
std::optional<unsigned long> AwaitWindow(const std::string& display, const std::string& title, int timeout_ms,
                                         pid_t owner = 0);
// What the window shows, as 0xRRGGBB.
std::optional<pc::PixelFrame> GrabWindow(const std::string& display, unsigned long window);

// How the desktop names the window to match it to its launcher: WM_CLASS's
// instance and class, and the icon it set (_NET_WM_ICON's first, each
// pixel 0xAARRGGBB; width 0 for none).
struct WindowIdentity {
  std::string instance;
  std::string window_class;
  pc::PixelFrame icon;
};
std::optional<WindowIdentity> IdentifyWindow(const std::string& display, unsigned long window);

// Types keys into the window through xdotool: X key names such as Right,
// Escape, Return, ctrl+c, or plain letters.
bool TypeKeys(const std::string& display, unsigned long window, const std::vector<std::string>& keys);

// Asks the window to close, as a window manager's close button does.
bool CloseWindow(const std::string& display, unsigned long window);

// Whether the part of the grab at view (x, y, w, h) shows the picture
// stretched over it: the grab's dot at the centre of every picture dot's
// patch must equal that dot. Gives the first mismatch in why.
bool ShowsPicture(const pc::PixelFrame& grab, int x, int y, int w, int h, const pc::PixelFrame& picture,
                  std::string* why);

}  // namespace window_test
