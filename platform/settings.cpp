/*
 * Turns environment variables into a Settings value and lets a display named on the command line
 * override it. ReadSettings comes first and ChooseDisplay second, because the latter overwrites
 * what the former stored. A bad value is reported through error, which RunProgram tests once both
 * have run.
 */
#include "platform/settings.h"

#include <cstdlib>
#include <string_view>

#include "platform/quote_text.h"

namespace platform {
namespace {

std::string Env(const char* name) {
  // getenv gives null for an unset variable; that becomes "" here, so below a variable set to
  // nothing counts as unset.
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

Settings ReadSettings(std::string* error) {
  Settings settings;
  const std::string display = Env("PC_DISPLAY");
  if (!display.empty()) {
    settings.display_chosen = true;
    if (display == "terminal") {
      settings.display = DisplayKind::kTerminal;
    } else if (display == "headless") {
      settings.display = DisplayKind::kHeadless;
    } else if (display == "window") {
      settings.display = DisplayKind::kWindow;
    } else if (error) {
      *error = "PC_DISPLAY must be terminal, window or headless, not " + QuoteText(display);
    }
  }
  settings.keys = Env("PC_KEYS");
  settings.snapshot_path = Env("PC_SNAPSHOT");
  const std::string adapter = Env("PC_ADAPTER");
  // An empty PC_ADAPTER keeps the "vga" default; the name is not checked here.
  if (!adapter.empty()) settings.adapter = adapter;
  // "auto" and an unset value both leave kAsk. A bad value is reported only while error is still
  // empty, so a complaint about PC_DISPLAY is not overwritten.
  const std::string utf8 = Env("PC_UTF8");
  if (utf8 == "yes") {
    settings.utf8 = TerminalUtf8::kAlways;
  } else if (utf8 == "no") {
    settings.utf8 = TerminalUtf8::kNever;
  } else if (!utf8.empty() && utf8 != "auto" && error && error->empty()) {
    *error = "PC_UTF8 must be auto, yes or no, not " + QuoteText(utf8);
  }
  settings.dumb_terminal = Env("TERM") == "dumb";
  return settings;
}

std::optional<DisplayKind> DisplayOption(std::string_view arg) {
  if (arg == "--window") return DisplayKind::kWindow;
  if (arg == "--terminal") return DisplayKind::kTerminal;
  return std::nullopt;
}

void ChooseDisplay(Settings& settings, std::optional<DisplayKind> chosen, std::string* error) {
  if (!chosen) return;
  settings.display = *chosen;
  settings.display_chosen = true;
  if (error) error->clear();
}

}  // namespace platform
