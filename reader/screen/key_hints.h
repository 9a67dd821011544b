// The line of key hints a display with room shows under the screen, one
// for each loop that owns the keyboard.
#pragma once

#include <string_view>

namespace reader {

inline constexpr std::string_view kBoardHints = "\u2190 \u2192 move   Enter fire   Ctrl-C quit";
inline constexpr std::string_view kMenuHints = "\u2191 \u2193 choose   Enter open   Esc back";
inline constexpr std::string_view kViewerHints = "\u2191 \u2193 PgUp PgDn Home End scroll   Esc back";
inline constexpr std::string_view kPageHints = "any key back";

}  // namespace reader
