/*
 * Checks the parser that turns a key script, plain characters mixed with names in braces, into the
 * bytes a PC program would read, and the error it reports when a script can't be typed.
 */
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ParseKeyScript, TurnsNamesIntoPcKeyBytes) {
  struct Case {
    const char* script;
    std::vector<std::uint8_t> keys;
  };
  // A doubled opening brace stands for one literal brace, while a closing brace on its own needs
  // no doubling.
  const Case cases[] = {
      {"", {}},
      {"aQ1", {'a', 'Q', '1'}},
      {"{Enter}{Esc}{Ctrl-C}", {13, 27, 3}},
      {"{Up}{Down}{Left}{Right}", {0, 72, 0, 80, 0, 75, 0, 77}},
      {"{Home}{End}{PgUp}{PgDn}", {0, 71, 0, 79, 0, 73, 0, 81}},
      {"{F1}{F10}{Shift-Tab}", {0, 0x3B, 0, 0x44, 0, 0x0F}},
      {"{{x}", {'{', 'x', '}'}},
      {"\u00E9", {0x82}},
  };
  for (const auto& c : cases) {
    const auto keys = ParseKeyScript(c.script);
    ASSERT_TRUE(keys) << c.script;
    EXPECT_EQ(*keys, c.keys) << c.script;
  }
}

TEST(ParseKeyScript, RefusesWhatItCannotType) {
  // The position counts from 0 and points at the start of the refused item: in "ab{Enter" that is
  // the unclosed brace at 2, not the end of the text.
  const std::pair<const char*, std::size_t> cases[] = {{"ab{Enter", 2}, {"{F13}", 0}, {"x\u20AC", 1}};
  for (const auto& [script, at] : cases) {
    KeyScriptError error;
    EXPECT_FALSE(ParseKeyScript(script, &error)) << script;
    EXPECT_EQ(error.position, at) << script;
    EXPECT_FALSE(error.message.empty()) << script;
  }
}

}  // namespace
}  // namespace platform
