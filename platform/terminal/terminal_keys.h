// Bytes from a terminal in raw mode, turned into the bytes a PC keyboard
// gives through DOS: characters as their code page 437 code, Enter 13,
// Esc 27, and the keys without a character as 0 followed by their scan
// code (pc/keys.h).
//
// The decoder is a pure state machine fed bytes and the time they were
// read. Terminals send a movement key as an escape sequence starting with
// Esc itself, so an Esc on its own is only known to be the Esc key once a
// short wait (kEscapeWaitUs) has passed with nothing after it: the owner
// calls ExpireKeyWait whenever a read found no more input. Understood
// forms (CSI and SS3, with or without modifier parameters):
//   Up    CSI A  SS3 A      Home  CSI H  SS3 H  CSI 1~  CSI 7~
//   Down  CSI B  SS3 B      End   CSI F  SS3 F  CSI 4~  CSI 8~
//   Right CSI C  SS3 C      PgUp  CSI 5~        Insert  CSI 2~
//   Left  CSI D  SS3 D      PgDn  CSI 6~        Delete  CSI 3~
//   F1-F4  SS3 P-S  CSI 1;m P-S  CSI 11~-14~     Shift-Tab  CSI Z
//   F5-F12 CSI 15~ 17~-21~ 23~ 24~               F1-F5  Esc [ [ A-E
// Every other sequence is consumed whole and gives nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/key_buffer.h"

namespace platform {

// Long enough to tell a typed Esc from a sequence on a local terminal or
// over a quick network link, short enough that Esc feels immediate.
inline constexpr std::uint32_t kEscapeWaitUs = 25'000;

enum class KeyDecoderState : std::uint8_t {
  kGround,         // between keys
  kUtf8,           // inside a multi-byte character
  kEscape,         // after Esc: a lone Esc, or the start of a sequence
  kCsi,            // after Esc [
  kSs3,            // after Esc O
  kLinuxFunction,  // after Esc [ [ (the Linux console's F1-F5)
  kString,         // inside Esc ] / Esc P / Esc _ / Esc ^ / Esc X ... ST
  kStringEscape,   // an Esc inside such a string, maybe its terminator
};

inline constexpr int kMaxSequenceParameters = 16;

struct KeyDecoder {
  KeyDecoderState state = KeyDecoderState::kGround;
  // The parameter and intermediate bytes of the sequence being read.
  std::array<std::uint8_t, kMaxSequenceParameters> parameters{};
  int parameter_count = 0;
  bool parameters_overflowed = false;
  // The UTF-8 character being collected: its bytes so far and its length.
  std::array<std::uint8_t, 4> utf8_bytes{};
  int utf8_have = 0;
  int utf8_length = 0;
  // A CR was the last byte: an LF right after it is the same Enter.
  bool after_carriage_return = false;
  // When an unfinished Esc or sequence is given up on.
  std::uint64_t wait_deadline_us = 0;
  std::uint32_t escape_wait_us = kEscapeWaitUs;
};

// Decodes bytes read at now_us, appending PC key bytes to keys.
void FeedKeyBytes(KeyDecoder& decoder, std::span<const std::uint8_t> bytes, std::uint64_t now_us, KeyQueue& keys);

// Input was found idle at now_us: once the wait is over, a pending lone Esc
// becomes the Esc key and an unfinished sequence is dropped.
void ExpireKeyWait(KeyDecoder& decoder, std::uint64_t now_us, KeyQueue& keys);

// When ExpireKeyWait will have something to decide, if anything is pending.
std::optional<std::uint64_t> KeyWaitDeadline(const KeyDecoder& decoder);

}  // namespace platform
