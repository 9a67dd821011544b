// Keys pressed in the page, turned into PC key bytes by the translation
// the page shares with the window: the page names a key as its
// KeyboardEvent.key ("ArrowUp", "Enter", "a", "é") with its modifiers, the
// named keys become the shared key names and typed characters text input.
#pragma once

#include <string_view>

#include "platform/gui/gui_keys.h"

namespace platform {

// Modifier bits as the page passes them.
inline constexpr int kPageShift = 1;
inline constexpr int kPageCtrl = 2;
inline constexpr int kPageAlt = 4;
inline constexpr int kPageAltGraph = 8;

// The bytes (or the command) one key going down gives. A key that is
// neither a named key nor one character gives nothing.
KeyPress TranslatePageKey(std::string_view key, int modifiers);

}  // namespace platform
