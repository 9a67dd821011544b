#include "platform/terminal/terminal_keys.h"

#include "pc/cp437.h"
#include "platform/headless/key_script.h"

namespace platform {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kBell = 0x07;
constexpr std::uint8_t kDelete = 0x7F;
constexpr std::uint8_t kBackspace = 0x08;

// Keys a PC has that the magazine does not use but a user may press.
constexpr std::uint8_t kScanInsert = 82;
constexpr std::uint8_t kScanDelete = 83;
// Ctrl-2 (Ctrl-@), which terminals send as a NUL byte: the PC gives 0, 3.
constexpr std::uint8_t kScanCtrl2 = 3;

void PutScan(KeyQueue& keys, std::uint8_t scan) {
  keys.push_back(0);
  keys.push_back(scan);
}

void PutScan(KeyQueue& keys, ScanCode scan) { PutScan(keys, static_cast<std::uint8_t>(scan)); }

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

// The letter finals shared by CSI and SS3. Lower case are rxvt's shifted
// and controlled arrows, which come without parameters.
bool PutLetterKey(std::uint8_t final_byte, bool plain, KeyQueue& keys) {
  switch (final_byte) {
    case 'A':
      PutScan(keys, ScanCode::kUp);
      return true;
    case 'B':
      PutScan(keys, ScanCode::kDown);
      return true;
    case 'C':
      PutScan(keys, ScanCode::kRight);
      return true;
    case 'D':
      PutScan(keys, ScanCode::kLeft);
      return true;
    case 'H':
      PutScan(keys, ScanCode::kHome);
      return true;
    case 'F':
      PutScan(keys, ScanCode::kEnd);
      return true;
    default:
      break;
  }
  if (!plain) return false;
  switch (final_byte) {
    case 'a':
      PutScan(keys, ScanCode::kUp);
      return true;
    case 'b':
      PutScan(keys, ScanCode::kDown);
      return true;
    case 'c':
      PutScan(keys, ScanCode::kRight);
      return true;
    case 'd':
      PutScan(keys, ScanCode::kLeft);
      return true;
    default:
      return false;
  }
}

void FinishCsi(const KeyDecoder& d, std::uint8_t final_byte, KeyQueue& keys) {
  const std::optional<int> first = FirstParameter(d);
  if (!first) return;
  // The keypad's editing keys: CSI n ~, with rxvt's ^ $ @ for the same key
  // under Ctrl, Shift and both.
  if (final_byte == '~' || final_byte == '^' || final_byte == '$' || final_byte == '@') {
    switch (*first) {
      case 1:
      case 7:
        PutScan(keys, ScanCode::kHome);
        break;
      case 4:
      case 8:
        PutScan(keys, ScanCode::kEnd);
        break;
      case 5:
        PutScan(keys, ScanCode::kPgUp);
        break;
      case 6:
        PutScan(keys, ScanCode::kPgDn);
        break;
      case 2:
        PutScan(keys, kScanInsert);
        break;
      case 3:
        PutScan(keys, kScanDelete);
        break;
      default:
        break;
    }
    return;
  }
  PutLetterKey(final_byte, d.parameter_count == 0, keys);
}

void FinishSs3(const KeyDecoder& d, std::uint8_t final_byte, KeyQueue& keys) {
  if (!FirstParameter(d)) return;
  PutLetterKey(final_byte, d.parameter_count == 0, keys);
}

void FeedGround(KeyDecoder& d, std::uint8_t byte, KeyQueue& keys) {
  const bool after_cr = d.after_carriage_return;
  d.after_carriage_return = false;
  if (byte == kEsc) {
    d.state = KeyDecoderState::kEscape;
    return;
  }
  if (byte == kCarriageReturn) {
    keys.push_back(kKeyEnter);
    d.after_carriage_return = true;
    return;
  }
  if (byte == kLineFeed) {
    if (!after_cr) keys.push_back(kKeyEnter);
    return;
  }
  if (byte == kDelete) {
    keys.push_back(kBackspace);
    return;
  }
  if (byte == 0) {
    PutScan(keys, kScanCtrl2);
    return;
  }
  if (byte < 0x80) {
    keys.push_back(byte);
    return;
  }
  // The lead byte of a UTF-8 character; stray continuation bytes and bytes
  // no UTF-8 text contains are dropped.
  if (byte >= 0xC2 && byte <= 0xDF) {
    d.utf8_code = byte & 0x1F;
    d.utf8_needed = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    d.utf8_code = byte & 0x0F;
    d.utf8_needed = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    d.utf8_code = byte & 0x07;
    d.utf8_needed = 3;
  } else {
    return;
  }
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
      d.utf8_code = (d.utf8_code << 6) | (byte & 0x3F);
      if (--d.utf8_needed == 0) {
        d.state = KeyDecoderState::kGround;
        if (const auto code = pc::UnicodeToCp437(d.utf8_code); code && *code != 0) keys.push_back(*code);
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
        keys.push_back(kKeyEsc);
      } else {
        // Esc and then a key typed at once (or Alt with a key): both.
        keys.push_back(kKeyEsc);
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
  if (decoder.state == KeyDecoderState::kEscape) keys.push_back(kKeyEsc);
  decoder.state = KeyDecoderState::kGround;
}

std::optional<std::uint64_t> KeyWaitDeadline(const KeyDecoder& decoder) {
  if (decoder.state == KeyDecoderState::kGround) return std::nullopt;
  return decoder.wait_deadline_us;
}

}  // namespace platform
