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

// Every host's limit: like the BIOS's buffer, though roomier; keys beyond
// it are dropped.
inline constexpr std::size_t kKeyBufferBytes = 256;

// Appends the key's bytes when they all fit under limit; false when the key
// was dropped, as a full BIOS keyboard buffer drops it.
inline bool PutWholeKey(KeyQueue& keys, std::span<const std::uint8_t> key, std::size_t limit = kKeyBufferBytes) {
  if (keys.size() + key.size() > limit) return false;
  keys.insert(keys.end(), key.begin(), key.end());
  return true;
}

// How many bytes the key at the front of keys takes: an extended key is its
// 0 and the scan code.
inline std::size_t FrontKeyBytes(const KeyQueue& keys) { return keys.size() >= 2 && keys.front() == 0 ? 2 : 1; }

// Moves the keys at the front of from into to, each whole while it fits;
// false when one did not (it stays in from).
inline bool MoveWholeKeys(KeyQueue& from, KeyQueue& to) {
  while (!from.empty()) {
    const std::size_t length = FrontKeyBytes(from);
    const std::uint8_t key[2] = {from[0], length > 1 ? from[1] : std::uint8_t{0}};
    if (!PutWholeKey(to, {key, length})) return false;
    from.erase(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(length));
  }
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
