#include "platform/headless/key_script.h"

#include <array>

#include "pc/cp437.h"
#include "platform/quote_text.h"

namespace platform {
namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t first;
  std::uint8_t second;  // the scan code when first is 0
};

constexpr std::array<NamedKey, 11> kNamedKeys = {{
    {"Enter", kKeyEnter, 0},
    {"Esc", kKeyEsc, 0},
    {"Ctrl-C", kKeyCtrlC, 0},
    {"Up", 0, static_cast<std::uint8_t>(ScanCode::kUp)},
    {"Down", 0, static_cast<std::uint8_t>(ScanCode::kDown)},
    {"Left", 0, static_cast<std::uint8_t>(ScanCode::kLeft)},
    {"Right", 0, static_cast<std::uint8_t>(ScanCode::kRight)},
    {"Home", 0, static_cast<std::uint8_t>(ScanCode::kHome)},
    {"End", 0, static_cast<std::uint8_t>(ScanCode::kEnd)},
    {"PgUp", 0, static_cast<std::uint8_t>(ScanCode::kPgUp)},
    {"PgDn", 0, static_cast<std::uint8_t>(ScanCode::kPgDn)},
}};

}  // namespace

std::optional<std::vector<std::uint8_t>> ParseKeyScript(std::string_view script, KeyScriptError* error) {
  std::vector<std::uint8_t> keys;
  auto fail = [&](std::size_t at, std::string message) -> std::optional<std::vector<std::uint8_t>> {
    if (error) *error = {at, std::move(message)};
    return std::nullopt;
  };
  std::size_t pos = 0;
  while (pos < script.size()) {
    if (script[pos] == '{') {
      if (pos + 1 < script.size() && script[pos + 1] == '{') {
        keys.push_back('{');
        pos += 2;
        continue;
      }
      const std::size_t close = script.find('}', pos);
      if (close == std::string_view::npos) return fail(pos, "unclosed '{'");
      const std::string_view name = script.substr(pos + 1, close - pos - 1);
      const NamedKey* found = nullptr;
      for (const auto& key : kNamedKeys) {
        if (key.name == name) found = &key;
      }
      if (!found) return fail(pos, "unknown key " + QuoteText(script.substr(pos, close - pos + 1)));
      keys.push_back(found->first);
      if (found->first == 0) keys.push_back(found->second);
      pos = close + 1;
      continue;
    }
    const std::size_t start = pos;
    const auto cp = pc::DecodeUtf8(script, pos);
    if (!cp) return fail(start, "malformed UTF-8");
    const auto code =
        *cp < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*cp)) : pc::UnicodeToCp437(*cp);
    if (!code) return fail(start, "character not in code page 437");
    // A key byte 0 announces a scan code; a bare one would swallow the next key.
    if (*code == 0) return fail(start, "a NUL is no key; name the key in braces");
    keys.push_back(*code);
  }
  return keys;
}

std::string DescribeKeyScriptError(const KeyScriptError& error) {
  return "PC_KEYS: " + error.message + " at position " + std::to_string(error.position);
}

}  // namespace platform
