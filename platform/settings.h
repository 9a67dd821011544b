// The platform's settings, read from the environment, and the display
// options of the command line, which win over them. The programs read no
// configuration; these choose how the PC is shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class DisplayKind { kTerminal, kHeadless, kWindow };

// Whether the terminal gets UTF-8: as its answer to the probe shows
// (seven bits until then), always, or never.
enum class TerminalUtf8 { kAsk, kAlways, kNever };

struct Settings {
  DisplayKind display = DisplayKind::kTerminal;
  bool display_chosen = false;             // PC_DISPLAY was set
  std::string keys;                        // PC_KEYS, for the headless display
  std::string snapshot_path;               // PC_SNAPSHOT, empty for none
  std::string adapter = "vga";             // PC_ADAPTER, for the picture program
  TerminalUtf8 utf8 = TerminalUtf8::kAsk;  // PC_UTF8: auto, yes or no
  // TERM is "dumb": a terminal that moves no cursor and shows no colour.
  bool dumb_terminal = false;
};

// Reads PC_DISPLAY, PC_KEYS, PC_SNAPSHOT, PC_ADAPTER, PC_UTF8 and TERM. An
// unknown display name or UTF-8 choice fills error and returns the
// defaults.
Settings ReadSettings(std::string* error);

// The display an argument chooses: --window or --terminal; nothing for any
// other argument.
std::optional<DisplayKind> DisplayOption(std::string_view arg);

// The settings with the display the command line chose, if it chose one,
// in place of PC_DISPLAY's (whose error then no longer counts).
void ChooseDisplay(Settings& settings, std::optional<DisplayKind> chosen, std::string* error);

}  // namespace platform
