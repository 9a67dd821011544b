#include "platform/terminal/terminal_keys.h"

#include "pc/cp437.h"
#include "pc/keys.h"

namespace platform {
namespace {

using pc::Key;

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kBell = 0x07;
constexpr std::uint8_t kDelete = 0x7F;

void Put(KeyQueue& keys, Key key) {
  for (const std::uint8_t byte : pc::BytesOf(key).View()) keys.push_back(byte);
}

void StartSequence(KeyDecoder& d, KeyDecoderState state) {
  d.state = state;
  d.parameter_count = 0;
  d.parameters_overflowed = false;
}

void CollectParameter(KeyDecoder& d, std::uint8_t byte) {
  if (d.parameter_count < kMaxSequenceParameters) {
    d.parameters[static_cast<std::size_t>(d.parameter_count++)] = byte;
  } else {
    d.parameters_overflowed = true;
  }
}

// The first number of the parameters (0 when there is none), or nothing
// when they are not plain digits and semicolons: private-marker forms
// (ESC [ ? ...) and intermediates are reports or keys we do not know.
std::optional<int> FirstParameter(const KeyDecoder& d) {
  if (d.parameters_overflowed) return std::nullopt;
  int value = 0;
  bool in_first = true;
  for (int i = 0; i < d.parameter_count; ++i) {
    const std::uint8_t b = d.parameters[static_cast<std::size_t>(i)];
    if (b >= '0' && b <= '9') {
      if (in_first && value < 10000) value = value * 10 + (b - '0');
    } else if (b == ';' || b == ':') {
      in_first = false;
    } else {
      return std::nullopt;
    }
  }
  return value;
}

// The letter finals shared by CSI and SS3: the cursor keys, Home and End,
// and F1-F4 (xterm's SS3 P-S, or CSI 1;m P-S with a modifier). Lower case
// are rxvt's shifted and controlled arrows, which come without parameters.
std::optional<Key> LetterKey(std::uint8_t final_byte, bool plain) {
  switch (final_byte) {
    case 'A':
      return Key::kUp;
    case 'B':
      return Key::kDown;
    case 'C':
      return Key::kRight;
    case 'D':
      return Key::kLeft;
    case 'H':
      return Key::kHome;
    case 'F':
      return Key::kEnd;
    case 'P':
      return Key::kF1;
    case 'Q':
      return Key::kF2;
    case 'R':
      return Key::kF3;
    case 'S':
      return Key::kF4;
    default:
      break;
  }
  if (!plain) return std::nullopt;
  switch (final_byte) {
    case 'a':
      return Key::kUp;
    case 'b':
      return Key::kDown;
    case 'c':
      return Key::kRight;
    case 'd':
      return Key::kLeft;
    default:
      return std::nullopt;
  }
}

// The keys of the CSI n ~ form, by n: the editing keys (VT220 and the
// Linux console, whose Home and End are 1 and 4, rxvt's 7 and 8) and the
// function keys, where rxvt's F1-F4 are 11-14 and everyone's F5-F12 skip
// 16 and 22.
std::optional<Key> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return Key::kHome;
    case 4:
    case 8:
      return Key::kEnd;
    case 2:
      return Key::kInsert;
    case 3:
      return Key::kDelete;
    case 5:
      return Key::kPgUp;
    case 6:
      return Key::kPgDn;
    case 11:
      return Key::kF1;
    case 12:
      return Key::kF2;
    case 13:
      return Key::kF3;
    case 14:
      return Key::kF4;
    case 15:
      return Key::kF5;
    case 17:
      return Key::kF6;
    case 18:
      return Key::kF7;
    case 19:
      return Key::kF8;
    case 20:
      return Key::kF9;
    case 21:
      return Key::kF10;
    case 23:
      return Key::kF11;
    case 24:
      return Key::kF12;
    default:
      return std::nullopt;
  }
}

void PutIf(KeyQueue& keys, std::optional<Key> key) {
  if (key) Put(keys, *key);
}

void FinishCsi(const KeyDecoder& d, std::uint8_t final_byte, KeyQueue& keys) {
  const std::optional<int> first = FirstParameter(d);
  if (!first) return;
  // CSI n ~, with rxvt's ^ $ @ for the same key under Ctrl, Shift and both.
  if (final_byte == '~' || final_byte == '^' || final_byte == '$' || final_byte == '@') {
    PutIf(keys, TildeKey(*first));
  } else if (final_byte >= 'P' && final_byte <= 'S' && d.parameter_count > 0 && *first != 1) {
    // A modified F1-F4 is always CSI 1;m P-S. Other numbers before an R
    // are a cursor position report (CSI row;col R), which is no key.
  } else if (final_byte == 'Z') {
    Put(keys, Key::kShiftTab);  // back tab
  } else {
    PutIf(keys, LetterKey(final_byte, d.parameter_count == 0));
  }
}

void FinishSs3(const KeyDecoder& d, std::uint8_t final_byte, KeyQueue& keys) {
  if (!FirstParameter(d)) return;
  PutIf(keys, LetterKey(final_byte, d.parameter_count == 0));
}

void FeedGround(KeyDecoder& d, std::uint8_t byte, KeyQueue& keys) {
  const bool after_cr = d.after_carriage_return;
  d.after_carriage_return = false;
  if (byte == kEsc) {
    d.state = KeyDecoderState::kEscape;
    return;
  }
  if (byte == kCarriageReturn) {
    Put(keys, Key::kEnter);
    d.after_carriage_return = true;
    return;
  }
  if (byte == kLineFeed) {
    if (!after_cr) Put(keys, Key::kEnter);
    return;
  }
  if (byte == kDelete) {
    Put(keys, Key::kBackspace);
    return;
  }
  if (byte == 0) {
    Put(keys, Key::kCtrl2);
    return;
  }
  if (byte < 0x80) {
    keys.push_back(byte);
    return;
  }
  // The lead byte of a UTF-8 character; stray continuation bytes and bytes
  // no UTF-8 text contains are dropped.
  const int length = pc::Utf8Length(byte);
  if (length < 2) return;
  d.utf8_bytes[0] = byte;
  d.utf8_have = 1;
  d.utf8_length = length;
  d.state = KeyDecoderState::kUtf8;
}

void FeedByte(KeyDecoder& d, std::uint8_t byte, KeyQueue& keys) {
  switch (d.state) {
    case KeyDecoderState::kGround:
      FeedGround(d, byte, keys);
      return;
    case KeyDecoderState::kUtf8:
      if ((byte & 0xC0) != 0x80) {
        // The character broke off: drop it and take this byte afresh.
        d.state = KeyDecoderState::kGround;
        FeedGround(d, byte, keys);
        return;
      }
      d.utf8_bytes[static_cast<std::size_t>(d.utf8_have++)] = byte;
      if (d.utf8_have == d.utf8_length) {
        d.state = KeyDecoderState::kGround;
        // The code page's own decoder, which refuses overlong forms and
        // surrogates: a character typed is a character it can name.
        std::size_t pos = 0;
        const std::string_view text(reinterpret_cast<const char*>(d.utf8_bytes.data()),
                                    static_cast<std::size_t>(d.utf8_length));
        if (const auto ch = pc::DecodeUtf8(text, pos)) {
          if (const auto code = pc::UnicodeToCp437(*ch); code && *code != 0) keys.push_back(*code);
        }
      }
      return;
    case KeyDecoderState::kEscape:
      if (byte == '[') {
        StartSequence(d, KeyDecoderState::kCsi);
      } else if (byte == 'O') {
        StartSequence(d, KeyDecoderState::kSs3);
      } else if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
        d.state = KeyDecoderState::kString;
      } else if (byte == kEsc) {
        // Esc pressed twice, or Esc and then a sequence in one read.
        Put(keys, Key::kEsc);
      } else {
        // Esc and then a key typed at once (or Alt with a key): both.
        Put(keys, Key::kEsc);
        d.state = KeyDecoderState::kGround;
        FeedGround(d, byte, keys);
      }
      return;
    case KeyDecoderState::kCsi:
    case KeyDecoderState::kSs3:
      if (d.state == KeyDecoderState::kCsi && byte == '[' && d.parameter_count == 0) {
        d.state = KeyDecoderState::kLinuxFunction;
      } else if (byte >= 0x20 && byte <= 0x3F) {
        CollectParameter(d, byte);
      } else if (byte >= 0x40 && byte <= 0x7E) {
        if (d.state == KeyDecoderState::kCsi) {
          FinishCsi(d, byte, keys);
        } else {
          FinishSs3(d, byte, keys);
        }
        d.state = KeyDecoderState::kGround;
      } else {
        // Not part of a sequence: the sequence is abandoned and the byte
        // (Esc, a control key, a character) taken afresh.
        d.state = KeyDecoderState::kGround;
        FeedGround(d, byte, keys);
      }
      return;
    case KeyDecoderState::kLinuxFunction:
      // The Linux console's F1-F5: Esc [ [ A to Esc [ [ E.
      if (byte >= 'A' && byte <= 'E') Put(keys, pc::FunctionKey(byte - 'A'));
      d.state = KeyDecoderState::kGround;
      return;
    case KeyDecoderState::kString:
      if (byte == kBell) {
        d.state = KeyDecoderState::kGround;
      } else if (byte == kEsc) {
        d.state = KeyDecoderState::kStringEscape;
      }
      return;
    case KeyDecoderState::kStringEscape:
      d.state = byte == '\\' ? KeyDecoderState::kGround : KeyDecoderState::kString;
      return;
  }
}

}  // namespace

void FeedKeyBytes(KeyDecoder& decoder, std::span<const std::uint8_t> bytes, std::uint64_t now_us, KeyQueue& keys) {
  for (const std::uint8_t byte : bytes) FeedByte(decoder, byte, keys);
  if (decoder.state != KeyDecoderState::kGround) decoder.wait_deadline_us = now_us + decoder.escape_wait_us;
}

void ExpireKeyWait(KeyDecoder& decoder, std::uint64_t now_us, KeyQueue& keys) {
  if (decoder.state == KeyDecoderState::kGround || now_us < decoder.wait_deadline_us) return;
  if (decoder.state == KeyDecoderState::kEscape) Put(keys, Key::kEsc);
  decoder.state = KeyDecoderState::kGround;
}

std::optional<std::uint64_t> KeyWaitDeadline(const KeyDecoder& decoder) {
  if (decoder.state == KeyDecoderState::kGround) return std::nullopt;
  return decoder.wait_deadline_us;
}

}  // namespace platform
