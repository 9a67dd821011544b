// ANSI pages of any bytes and any stated count, and parameter texts of any
// length byte. The interpreter must stay inside the 2,000 cells, never read
// past the count, keep its parameters inside their 15 texts of 15
// characters, end in the one of its four states that the page's bytes lead
// to, and keep the rendition within the eight colours.
#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/guarded_screen.h"
#include "reader/articles/ansi_render.h"

namespace {

constexpr std::uint8_t kEsc = 27;

enum class State { kText, kEscape, kSequence, kEscapeInSequence };

// The interpreter's state table, walked over the page on its own.
State StateAfter(const std::uint8_t* page, std::size_t count) {
  State state = State::kText;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t b = page[i];
    if (b <= 26) continue;  // controls never change the state
    const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    switch (state) {
      case State::kText:
        if (b == kEsc) state = State::kEscape;
        break;
      case State::kEscape:
        if (b != kEsc) state = b == '[' ? State::kSequence : State::kText;
        break;
      case State::kSequence:
        if (b == kEsc) state = State::kEscapeInSequence;
        else if (letter) state = State::kText;
        break;
      case State::kEscapeInSequence:
        if (b != kEsc) state = State::kSequence;
        break;
    }
  }
  return state;
}

bool FlagIsClean(const bool& flag) {
  std::uint8_t raw = 0;
  std::memcpy(&raw, &flag, 1);
  return raw <= 1;
}

void CheckParamValue(const std::uint8_t* data, std::size_t size) {
  // A text on the heap at its exact size, so a read past its 15 characters
  // is caught even when the length byte says more.
  auto text = std::make_unique<reader::ParamText>();
  text->Length = size > 0 ? data[0] : 0;
  for (std::size_t i = 1; i < size && i <= reader::kMaxParamChars; ++i) text->Chars[i - 1] = data[i];
  const std::int16_t value = reader::ParamValue(*text);

  // Plain decimal digits of up to nine: the value is their low 16 bits.
  const std::size_t length = text->Length;
  if (length == 0 || length > 9) return;
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t c = text->Chars[i];
    if (c < '0' || c > '9') return;
    number = number * 10 + (c - '0');
  }
  FUZZ_CHECK(value == static_cast<std::int16_t>(static_cast<std::uint16_t>(number & 0xFFFF)),
             "a decimal parameter read wrong");
}

}  // namespace

// Input: two bytes of stated count (little endian), then the page.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckParamValue(data, size);
  if (size < 2) return 0;
  const auto count = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  std::vector<std::uint8_t> page(data + 2, data + size);
  const std::size_t readable = count < page.size() ? count : page.size();
  if (readable < page.size()) ASAN_POISON_MEMORY_REGION(page.data() + readable, page.size() - readable);

  auto rendering = std::make_unique<reader::AnsiRendering>();
  fuzz::GuardedScreen target;
  {
    fuzz::ScopedGuards guards(target);
    reader::RenderAnsi(*rendering, target.Screen, page.data(), static_cast<std::uint16_t>(readable));
    fuzz::CheckGuards(target);
  }
  ASAN_UNPOISON_MEMORY_REGION(page.data(), page.size());

  const reader::AnsiRendering& r = *rendering;
  FUZZ_CHECK(FlagIsClean(r.EscSeen) && FlagIsClean(r.InSequence), "a state flag holds neither true nor false");
  const State want = StateAfter(page.data(), readable);
  const State got = r.EscSeen ? (r.InSequence ? State::kEscapeInSequence : State::kEscape)
                              : (r.InSequence ? State::kSequence : State::kText);
  FUZZ_CHECK(got == want, "the interpreter ended in the wrong state");
  FUZZ_CHECK(r.ParamCount <= reader::kMaxParams, "more parameters than texts");
  for (const reader::ParamText& param : r.Params) {
    FUZZ_CHECK(param.Length <= reader::kMaxParamChars, "a parameter longer than its text");
  }
  FUZZ_CHECK(r.Foreground <= 7 && r.Background <= 7, "a colour outside the eight");
  FUZZ_CHECK(r.Ansi.Screen == &target.Screen, "the interpreter lost its screen");
  return 0;
}
