#include "platform/window/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform {
namespace {

XErrorHandler g_previous = nullptr;

int OnXError(Display* display, XErrorEvent* event) {
  // The window an event was sent to has gone: nothing was lost but the event.
  if (event->request_code == X_SendEvent && event->error_code == BadWindow) return 0;
  return g_previous ? g_previous(display, event) : 0;
}

}  // namespace

void IgnoreStrayXErrors() {
  if (g_previous != nullptr) return;
  g_previous = XSetErrorHandler(OnXError);
}

}  // namespace platform
