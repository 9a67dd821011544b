// What the page calls in a running program: keys as it names them, and a
// new shape of the view. Both return at once; the page then wakes the
// program if it sleeps waiting for a key.
#include <emscripten/emscripten.h>

#include <array>
#include <cstring>

#include "platform/browser/browser_console.h"
#include "platform/browser/browser_host.h"
#include "platform/browser/browser_keys.h"

namespace {

// KeyboardEvent.key names are short; a longer one is no key of ours.
std::array<char, 64> g_key_name{};

}  // namespace

extern "C" {

// Where the page writes a key's name (UTF-8, zero-terminated) before
// calling zavovu_key_down.
EMSCRIPTEN_KEEPALIVE char* zavovu_key_name() { return g_key_name.data(); }

// 1 when the key meant something to the PC (so the page keeps it from the
// browser), 0 otherwise.
EMSCRIPTEN_KEEPALIVE int zavovu_key_down(int modifiers) {
  g_key_name.back() = '\0';
  const platform::KeyPress press =
      platform::TranslatePageKey(std::string_view(g_key_name.data(), std::strlen(g_key_name.data())), modifiers);
  platform::BrowserHost* console = platform::ActiveBrowserHost();
  if (press.command == platform::KeyCommand::kToggleFullScreen) {
    zavovu_host_toggle_full_screen();
    if (console) console->Refit();
    return 1;
  }
  if (press.count == 0) return 0;
  if (console) console->TypeBytes(press.bytes.data(), press.count);
  return 1;
}

// The page's steady blink switch changed; the page then wakes the program,
// which draws the blinking characters anew.
EMSCRIPTEN_KEEPALIVE void zavovu_set_steady(int steady) {
  if (platform::BrowserHost* host = platform::ActiveBrowserHost()) host->SetSteadyBlink(steady != 0);
}

EMSCRIPTEN_KEEPALIVE void zavovu_refit() {
  if (platform::BrowserHost* console = platform::ActiveBrowserHost()) console->Refit();
}
}
