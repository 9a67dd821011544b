// The keys a display has taken in and the program has not read yet, as PC
// key bytes. A key goes in whole or not at all: an extended key is two
// bytes, and a lone 0 at the end would make the next key typed its scan
// code (a 'K' after it would read as Left).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

#include "pc/keys.h"

namespace platform {

using KeyQueue = std::deque<std::uint8_t>;

// Appends the key's bytes when they all fit under limit; false when the key
// was dropped, as a full BIOS keyboard buffer drops it.
inline bool PutWholeKey(KeyQueue& keys, std::span<const std::uint8_t> key, std::size_t limit) {
  if (keys.size() + key.size() > limit) return false;
  keys.insert(keys.end(), key.begin(), key.end());
  return true;
}

// Drops the keys from index from on, all but Ctrl-C: for keys typed where
// nothing they act on can be seen. An extended key goes whole (its scan
// code may be 3, Ctrl-2's).
inline void DropKeysButCtrlC(KeyQueue& keys, std::size_t from) {
  std::size_t kept = from;
  for (std::size_t i = from; i < keys.size(); ++i) {
    if (keys[i] == pc::kKeyExtended) {
      ++i;
    } else if (keys[i] == pc::kKeyCtrlC) {
      keys[kept++] = pc::kKeyCtrlC;
    }
  }
  keys.resize(kept);
}

}  // namespace platform
