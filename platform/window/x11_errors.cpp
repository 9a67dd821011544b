/*
 * Hooks Xlib's process-wide error handler to drop one kind of error, and unhooks it again.
 */
#include "platform/window/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform {
namespace {

XErrorHandler g_previous = nullptr;
bool g_installed = false;

int IgnoreLateWakeup(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return g_previous ? g_previous(display, error) : 0;
}

}  // namespace

void FilterX11Errors() {
  // A second install would make g_previous this handler itself, and IgnoreLateWakeup would then
  // call itself without end.
  if (g_installed) return;
  g_previous = XSetErrorHandler(IgnoreLateWakeup);
  g_installed = true;
}

void UnfilterX11Errors() {
  if (!g_installed) return;
  XSetErrorHandler(g_previous);
  g_previous = nullptr;
  g_installed = false;
}

}  // namespace platform
