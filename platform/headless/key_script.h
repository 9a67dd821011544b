// Keys written as text for the headless display (the PC_KEYS setting):
// characters stand for themselves, a key's name in braces is that key
// ({Enter}, {Esc}, {Up}, {PgDn}, {Ctrl-C}, {F1}: the names of pc/keys.h),
// and {{ is a brace. The result is the PC key bytes, extended keys as 0 and
// a scan code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct KeyScriptError {
  std::size_t position = 0;
  std::string message;
};

// Parses a key script; on failure returns nothing and fills error.
std::optional<std::vector<std::uint8_t>> ParseKeyScript(std::string_view script, KeyScriptError* error = nullptr);

}  // namespace platform
