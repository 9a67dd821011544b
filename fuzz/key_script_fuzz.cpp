// PC_KEYS scripts of any bytes. A script either fails with a position inside
// it and a reason, or gives a well-formed PC key stream. And the same
// input, read as a list of keys, is written as a script (named keys in
// braces, characters as themselves, {{ for a brace) that must give exactly
// those keys.
#include <cstdint>
#include <string_view>

#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/key_forms.h"
#include "fuzz/pc_keys.h"
#include "platform/headless/key_script.h"

namespace {

// Each byte: below 20h a named key of the oracle's table, 20h-7Eh that
// character (a brace doubled), anything else nothing.
void CheckRoundTrip(const std::uint8_t* data, std::size_t size) {
  std::string script;
  std::vector<std::uint8_t> want;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (b < 0x20) {
      const fuzz::KeyForms& key = fuzz::kKeyForms[b % fuzz::kKeyFormCount];
      if (key.script.empty()) continue;
      script += "{" + std::string(key.script) + "}";
      fuzz::AppendKey(key, want);
    } else if (b < 0x7F) {
      script += b == '{' ? "{{" : std::string(1, static_cast<char>(b));
      want.push_back(b);
    }
  }
  const auto keys = platform::ParseKeyScript(script);
  FUZZ_CHECK(keys.has_value(), "a well-formed script was refused");
  FUZZ_CHECK(*keys == want, "a script gave other keys than it names");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckRoundTrip(data, size);
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  platform::KeyScriptError error;
  const auto keys = platform::ParseKeyScript(script, &error);
  if (!keys) {
    FUZZ_CHECK(error.position < size, "a failure is placed outside the script");
    FUZZ_CHECK(!error.message.empty(), "a failure without a reason");
    return 0;
  }
  FUZZ_CHECK(fuzz::IsWellFormedKeyStream(*keys), "a key 0 without a known scan code after it");
  FUZZ_CHECK(keys->size() <= size, "more keys than script bytes");
  return 0;
}
