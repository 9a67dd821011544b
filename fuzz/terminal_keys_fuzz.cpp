// Terminal input of any bytes arriving at any times. The decoder must give
// only well-formed PC key streams, stay in one of its states with its
// parameters inside their array, give the same keys however the same bytes
// at the same times are split into reads, and have nothing pending once
// input has been idle for longer than its wait.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/pc_keys.h"
#include "platform/terminal/terminal_keys.h"

namespace {

struct Read {
  std::uint64_t at_us = 0;
  bool idle_after = false;  // the next read found nothing: the owner expires the wait
  std::vector<std::uint8_t> bytes;
};

// Input: reads, each a header byte (low 7 bits: time since the last read in
// steps of 2 ms, so both sides of the Esc wait come up; top bit: input went
// idle after it), a length byte, and that many bytes.
std::vector<Read> SplitIntoReads(const std::uint8_t* data, std::size_t size) {
  std::vector<Read> reads;
  std::uint64_t now_us = 1'000'000;
  std::size_t at = 0;
  while (at + 2 <= size) {
    const std::uint8_t header = data[at];
    const std::size_t length = data[at + 1];
    at += 2;
    Read read;
    now_us += static_cast<std::uint64_t>(header & 0x7F) * 2'000;
    read.at_us = now_us;
    read.idle_after = header & 0x80;
    const std::size_t take = length < size - at ? length : size - at;
    read.bytes.assign(data + at, data + at + take);
    at += take;
    reads.push_back(std::move(read));
  }
  return reads;
}

void CheckDecoder(const platform::KeyDecoder& d) {
  std::uint8_t raw = 0;
  std::memcpy(&raw, &d.state, 1);
  FUZZ_CHECK(raw <= static_cast<std::uint8_t>(platform::KeyDecoderState::kStringEscape), "a state outside the machine");
  FUZZ_CHECK(d.parameter_count >= 0 && d.parameter_count <= platform::kMaxSequenceParameters,
             "more sequence parameters than room");
  FUZZ_CHECK(d.utf8_have >= 0 && d.utf8_have <= d.utf8_length && d.utf8_length <= 4,
             "a character of more than four bytes, or more bytes than it needs");
}

// Runs the reads; with split_bytes, each read is fed one byte at a time.
platform::KeyQueue Decode(const std::vector<Read>& reads, bool split_bytes, platform::KeyDecoder& decoder) {
  platform::KeyQueue keys;
  for (const Read& read : reads) {
    if (read.bytes.empty()) {
      // A read that found nothing: only the idle expiry below.
    } else if (split_bytes) {
      for (std::uint8_t b : read.bytes) {
        platform::FeedKeyBytes(decoder, std::span<const std::uint8_t>(&b, 1), read.at_us, keys);
        CheckDecoder(decoder);
      }
    } else {
      platform::FeedKeyBytes(decoder, read.bytes, read.at_us, keys);
    }
    CheckDecoder(decoder);
    if (read.idle_after) {
      platform::ExpireKeyWait(decoder, read.at_us, keys);
      CheckDecoder(decoder);
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<Read> reads = SplitIntoReads(data, size);
  platform::KeyDecoder whole;
  platform::KeyDecoder bytewise;
  platform::KeyQueue keys = Decode(reads, false, whole);
  const platform::KeyQueue same = Decode(reads, true, bytewise);
  FUZZ_CHECK(keys == same, "the keys depend on how the bytes were split into reads");

  // Idle for longer than the wait: whatever was pending is decided.
  const std::uint64_t last_us = reads.empty() ? 0 : reads.back().at_us;
  platform::ExpireKeyWait(whole, last_us + platform::kEscapeWaitUs + 1, keys);
  CheckDecoder(whole);
  FUZZ_CHECK(!platform::KeyWaitDeadline(whole).has_value(), "input still pending after the wait");

  const std::vector<std::uint8_t> stream(keys.begin(), keys.end());
  FUZZ_CHECK(fuzz::IsWellFormedKeyStream(stream), "a key 0 without a known scan code after it");
  return 0;
}
