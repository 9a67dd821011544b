// PC_KEYS scripts of any bytes. A script either fails with a position inside
// it and a reason, or gives a well-formed PC key stream.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/pc_keys.h"
#include "platform/headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
