// The platform's settings, read from the environment. The programs take no
// arguments and read no configuration; these choose how the PC is shown.
#pragma once

#include <string>

namespace platform {

enum class DisplayKind { kTerminal, kHeadless, kWindow };

struct Settings {
  DisplayKind display = DisplayKind::kTerminal;
  bool display_chosen = false;  // PC_DISPLAY was set
  std::string keys;             // PC_KEYS, for the headless display
  std::string snapshot_path;    // PC_SNAPSHOT, empty for none
  std::string adapter = "vga";  // PC_ADAPTER, for the picture program
};

// Reads PC_DISPLAY, PC_KEYS, PC_SNAPSHOT and PC_ADAPTER. An unknown
// display name fills error and returns the defaults.
Settings ReadSettings(std::string* error);

}  // namespace platform
