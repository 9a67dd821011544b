// UTF-8 text of any bytes through the code page 437 decoder. A decoded
// character is a valid, shortest-form code point that takes the bytes it
// consumed; a failure consumes nothing; text the code page accepts comes
// back unchanged through the code page's own glyphs.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "pc/cp437.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const auto cp = pc::DecodeUtf8(text, pos);
    if (!cp) {
      FUZZ_CHECK(pos == start, "a failed decode moved the position");
      ++pos;  // resynchronise on the next byte
      continue;
    }
    FUZZ_CHECK(*cp <= 0x10FFFF && (*cp < 0xD800 || *cp > 0xDFFF), "decoded an invalid code point");
    FUZZ_CHECK(pos > start && pos <= text.size(), "the position left the text");
    FUZZ_CHECK(text.substr(start, pos - start) == pc::EncodeUtf8(*cp), "accepted an overlong or mixed form");
  }

  std::size_t bad_at = 0;
  const auto codes = pc::Utf8ToCp437(text, &bad_at);
  if (!codes) {
    FUZZ_CHECK(bad_at < size, "a failure is placed outside the text");
    return 0;
  }
  // The code page's glyphs of the result decode back to the same codes. Code
  // 0 and code 32 share the blank, so compare after folding 0 into 32.
  std::string glyphs;
  for (char c : *codes) glyphs += pc::Cp437ToUtf8(static_cast<std::uint8_t>(c));
  const auto again = pc::Utf8ToCp437(glyphs);
  FUZZ_CHECK(again.has_value(), "the code page's own glyphs are refused");
  FUZZ_CHECK(again->size() == codes->size(), "a glyph round trip changed the length");
  for (std::size_t i = 0; i < codes->size(); ++i) {
    const auto fold = [](char c) { return c == 0 ? ' ' : c; };
    const char original = (*codes)[i];
    const char back = (*again)[i];
    FUZZ_CHECK(fold(original) == fold(back), "a glyph round trip changed a code");
  }
  return 0;
}
