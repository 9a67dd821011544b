/*
 * Walks the script once from left to right and gathers key bytes from doubled braces, braced key
 * names and single characters. The first fault ends the parse and drops the bytes gathered so far;
 * an empty script gives an empty list, not a failure.
 */
#include "platform/headless/key_script.h"

#include "pc/cp437.h"
#include "pc/keys.h"

namespace platform {

std::optional<std::vector<std::uint8_t>> ParseKeyScript(std::string_view script, KeyScriptError* error) {
  std::vector<std::uint8_t> keys;
  auto fail = [&](std::size_t at, std::string message) -> std::optional<std::vector<std::uint8_t>> {
    if (error) *error = {at, std::move(message)};
    return std::nullopt;
  };
  std::size_t pos = 0;
  while (pos < script.size()) {
    if (script[pos] == '{') {
      // Tested before the search for a name, or "{{" would be taken as the start of one.
      if (pos + 1 < script.size() && script[pos + 1] == '{') {
        keys.push_back('{');
        pos += 2;
        continue;
      }
      const std::size_t close = script.find('}', pos);
      if (close == std::string_view::npos) return fail(pos, "unclosed '{'");
      const std::string_view name = script.substr(pos + 1, close - pos - 1);
      const std::optional<pc::Key> key = pc::KeyNamed(name);
      if (!key) return fail(pos, "unknown key {" + std::string(name) + "}");
      for (const std::uint8_t byte : pc::BytesOf(*key).View()) keys.push_back(byte);
      pos = close + 1;
      continue;
    }
    // DecodeUtf8 moves pos past the character, so its start is kept for the error position.
    const std::size_t start = pos;
    const auto cp = pc::DecodeUtf8(script, pos);
    if (!cp) return fail(start, "malformed UTF-8");
    // ASCII goes through unchanged, control codes other than 0 included; the rest needs a place in
    // the code page, as "é" (U+00E9) has at 82h.
    const auto code =
        *cp < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*cp)) : pc::UnicodeToCp437(*cp);
    if (!code) return fail(start, "character not in code page 437");
    // A key byte 0 announces a scan code; a bare one would swallow the next key.
    if (*code == 0) return fail(start, "a NUL is no key; name the key in braces");
    keys.push_back(*code);
  }
  return keys;
}

}  // namespace platform
