/*
 * Runs an Xvfb server for the tests and finds, grabs, types into and closes windows on it.
 * StartXServer fills in the display name that the window calls take, and StopXServer ends the
 * process and clears the record. FindWindow or AwaitWindow yields the window id that the grabbing,
 * identifying, typing and closing calls need. Those that talk Xlib open a connection of their own
 * and close it before returning, so no Display is shared between calls. Grabs come back as
 * 0xRRGGBB pixels, which ShowsPicture compares with a drawn picture.
 */
#include "tests/window_xserver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace window_test {
namespace {

// An owner of 0 accepts any window. Otherwise the window must carry the owner's process id in
// _NET_WM_PID; one without that property does not match.
bool OwnedBy(Display* x, Window window, pid_t owner) {
  if (owner == 0) return true;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const Atom pid_atom = XInternAtom(x, "_NET_WM_PID", False);
  bool owned = false;
  // Success alone does not mean the property exists: a missing one also succeeds, with no items,
  // hence the further checks.
  if (XGetWindowProperty(x, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left, &data) ==
          Success &&
      data) {
    // Xlib hands back format 32 items as longs, even where a long has 64 bits, so the id is read
    // through unsigned long.
    owned = format == 32 && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == owner;
    XFree(data);
  }
  return owned;
}

// Searches depth first, because a window manager may put a program's window inside a frame of its
// own, below the root's direct children.
std::optional<unsigned long> FindNamed(Display* x, Window parent, const std::string& title, pid_t owner) {
  Window root_return = 0;
  Window parent_return = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(x, parent, &root_return, &parent_return, &children, &count)) return std::nullopt;
  std::optional<unsigned long> found;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(x, children[i], &name) && name) {
      // IsViewable also requires the ancestors to be mapped, so a window that exists but is not
      // yet up is passed over, and AwaitWindow keeps waiting for it.
      if (title == name && XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable &&
          OwnedBy(x, children[i], owner)) {
        found = children[i];
      }
      XFree(name);
    }
    if (!found) found = FindNamed(x, children[i], title, owner);
  }
  if (children) XFree(children);
  return found;
}

// A grab of a window partly off the screen fails with BadMatch; a failed
// request must fail the check, not end the test program.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The error handler belongs to the whole process, not to this connection, and stays in place after
// the display is closed. The caller closes the display.
Display* OpenDisplay(const std::string& display) {
  XSetErrorHandler(IgnoreXError);
  return XOpenDisplay(display.c_str());
}

// Counts the zero bits below a colour mask: 0x00FF00 gives 8. Testing the mask itself first ends
// the loop for a zero mask, which gives 0.
int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

// The server picks its own display number and reports it through a pipe, so the caller need not
// find a free one. On failure the reason goes to error and false is returned.
bool StartXServer(XServer& server, int width, int height, std::string* error,
                  const std::vector<std::string>& extra_arguments) {
  int fds[2];
  if (pipe(fds) != 0) {
    *error = "pipe failed";
    return false;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const pid_t pid = fork();
  if (pid == 0) {
    // The server goes when the test does, however the test ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    // The write end stays open across exec, since pipe sets no close-on-exec flag, and the server
    // is told its number.
    const std::string fd = std::to_string(fds[1]);
    // No key repeat (-r): the typing tool may be scheduled late on a loaded
    // machine, and a key it holds past the repeat delay would come twice.
    std::vector<const char*> argv{"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                                  screen.c_str(), "-nolisten",  "tcp",      "-noreset", "-r"};
    for (const std::string& argument : extra_arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    execvp("Xvfb", const_cast<char* const*>(argv.data()));
    // Reached only if exec fails. _exit skips the exit handlers and buffered output copied from
    // the test process; the pipe closes and the parent reads end of file.
    _exit(127);
  }
  // The parent must drop its copy of the write end, or a server that dies early would never show
  // up as end of file.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    *error = "fork failed";
    return false;
  }
  // Recorded before the wait, so that StopXServer can end and reap the child if no number arrives.
  server.pid = pid;
  // Xvfb writes its display number once it accepts connections.
  std::string number;
  pollfd wait{fds[0], POLLIN, 0};
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < give_up) {
    // A timeout or an interrupted poll only goes round again, until the 30 seconds are up.
    if (poll(&wait, 1, 500) <= 0) continue;
    char c = 0;
    if (read(fds[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    StopXServer(server);
    *error = "Xvfb did not start (is the xvfb package installed?)";
    return false;
  }
  server.display = ":" + number;
  return true;
}

void StopXServer(XServer& server) {
  // A pid of 0 passed to kill would signal the test's own process group.
  if (server.pid > 0) {
    kill(server.pid, SIGTERM);
    int status = 0;
    waitpid(server.pid, &status, 0);
  }
  server = XServer{};
}

std::optional<unsigned long> FindWindow(const std::string& display, const std::string& title, pid_t owner) {
  Display* x = OpenDisplay(display);
  if (!x) return std::nullopt;
  auto found = FindNamed(x, DefaultRootWindow(x), title, owner);
  XCloseDisplay(x);
  return found;
}

std::optional<unsigned long> AwaitWindow(const std::string& display, const std::string& title, int timeout_ms,
                                         pid_t owner) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Looks about every 50 ms, with a new connection each time. A timeout of zero gives nothing
  // without a single look.
  while (std::chrono::steady_clock::now() < give_up) {
    if (auto window = FindWindow(display, title, owner)) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

std::optional<pc::PixelFrame> GrabWindow(const std::string& display, unsigned long window) {
  Display* x = OpenDisplay(display);
  if (!x) return std::nullopt;
  std::optional<pc::PixelFrame> frame;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(x, window, &attributes)) {
    XImage* image = XGetImage(x, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image) {
      frame.emplace();
      frame->width = attributes.width;
      frame->height = attributes.height;
      frame->pixels.resize(static_cast<std::size_t>(frame->width) * frame->height);
      const int red = ShiftOf(image->red_mask);
      const int green = ShiftOf(image->green_mask);
      const int blue = ShiftOf(image->blue_mask);
      for (int py = 0; py < frame->height; ++py) {
        for (int px = 0; px < frame->width; ++px) {
          const unsigned long value = XGetPixel(image, px, py);
          // Each channel is moved down by its mask's shift, then up to its fixed place, so the
          // result is 0xRRGGBB whichever order the server uses. This relies on eight bits per
          // channel, as in the depth 24 screen StartXServer asks for.
          frame->pixels[static_cast<std::size_t>(py) * frame->width + px] = static_cast<std::uint32_t>(
              ((value & image->red_mask) >> red) << 16 | ((value & image->green_mask) >> green) << 8 |
              ((value & image->blue_mask) >> blue));
        }
      }
      XDestroyImage(image);
    }
  }
  XCloseDisplay(x);
  return frame;
}

// A window without a class hint gives nothing, while one with a hint but no usable icon gives an
// identity whose icon is left unfilled.
std::optional<WindowIdentity> IdentifyWindow(const std::string& display, unsigned long window) {
  Display* x = OpenDisplay(display);
  if (!x) return std::nullopt;
  std::optional<WindowIdentity> identity;
  XClassHint hint{};
  if (XGetClassHint(x, window, &hint)) {
    identity.emplace();
    identity->instance = hint.res_name ? hint.res_name : "";
    identity->window_class = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // Format 32 comes back as longs: width, height, then the pixels.
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_ICON", False), 0, 1 << 20, False, XA_CARDINAL, &type,
                           &format, &count, &left, &data) == Success &&
        data && format == 32 && count >= 2) {
      const auto* longs = reinterpret_cast<const unsigned long*>(data);
      const auto width = static_cast<int>(longs[0]);
      const auto height = static_cast<int>(longs[1]);
      // The stated size must be covered by the items received: a 16x16 icon needs 2 + 256 = 258.
      // Only the first image in the property is read.
      if (count >= 2 + static_cast<unsigned long>(width) * static_cast<unsigned long>(height)) {
        identity->icon.width = width;
        identity->icon.height = height;
        for (unsigned long i = 0; i < static_cast<unsigned long>(width) * static_cast<unsigned long>(height); ++i) {
          identity->icon.pixels.push_back(static_cast<std::uint32_t>(longs[2 + i]));
        }
      }
    }
    if (data) XFree(data);
  }
  XCloseDisplay(x);
  return identity;
}

bool TypeKeys(const std::string& display, unsigned long window, const std::vector<std::string>& keys) {
  // Focus first, then type through XTEST, as a real keyboard would.
  // Bounded, so a window that never takes the focus fails the test
  // instead of hanging it.
  std::string command =
      "DISPLAY=" + display + " timeout 60 xdotool windowfocus --sync " + std::to_string(window) + " key --delay 30";
  for (const std::string& key : keys) command += " '" + key + "'";
  // True only when xdotool exits with 0; running into the time limit gives another status and so
  // false.
  return std::system(command.c_str()) == 0;
}

// Asks the program to close the window, as a window manager's close button does. True means the
// request was sent, not that the window has gone.
bool CloseWindow(const std::string& display, unsigned long window) {
  Display* x = OpenDisplay(display);
  if (!x) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
  XFlush(x);
  XCloseDisplay(x);
  return sent;
}

// Checks one window pixel for each picture dot, the one under the dot's centre, so other pixels
// the dot covers are not looked at.
bool ShowsPicture(const pc::PixelFrame& grab, int x, int y, int w, int h, const pc::PixelFrame& picture,
                  std::string* why) {
  if (x < 0 || y < 0 || x + w > grab.width || y + h > grab.height || picture.width <= 0 || picture.height <= 0) {
    *why = "the view lies outside the window";
    return false;
  }
  for (int py = 0; py < picture.height; ++py) {
    // Doubling keeps the half dot in whole numbers: with 400 dots over 960 pixels, dot 1 looks at
    // 3*960/800 = 3, and the last dot at 958, still inside the view.
    const int gy = y + static_cast<int>((2LL * py + 1) * h / (2LL * picture.height));
    for (int px = 0; px < picture.width; ++px) {
      const int gx = x + static_cast<int>((2LL * px + 1) * w / (2LL * picture.width));
      // The top byte is masked off because grabbed pixels carry only the three colours.
      const std::uint32_t want = picture.pixels[static_cast<std::size_t>(py) * picture.width + px] & 0xFFFFFF;
      const std::uint32_t got = grab.pixels[static_cast<std::size_t>(gy) * grab.width + gx];
      if (want != got) {
        char text[160];
        std::snprintf(text, sizeof text, "picture dot (%d,%d) is %06X, the window shows %06X at (%d,%d)", px, py, want,
                      got, gx, gy);
        *why = text;
        return false;
      }
    }
  }
  return true;
}

}  // namespace window_test
