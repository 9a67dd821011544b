// A display's key buffer near its limit: a key's bytes go in whole or not
// at all, so a two-byte key is never split into a lone 0.
#include "platform/key_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

TEST(KeyBuffer, AKeyGoesInWholeOrNotAtAll) {
  struct Case {
    const char* what;
    std::size_t queued;
    std::vector<std::uint8_t> key;
    bool taken;
  };
  const Case cases[] = {
      {"Up into an empty buffer", 0, {0, 72}, true},         {"Up into the last two places", 254, {0, 72}, true},
      {"Up with one place left", 255, {0, 72}, false},       {"a character into the last place", 255, {'K'}, true},
      {"a character into a full buffer", 256, {'K'}, false},
  };
  for (const Case& c : cases) {
    KeyQueue keys(c.queued, 'a');
    EXPECT_EQ(PutWholeKey(keys, c.key, 256), c.taken) << c.what;
    EXPECT_EQ(keys.size(), c.queued + (c.taken ? c.key.size() : 0)) << c.what;
    EXPECT_NE(keys.back(), 0) << c.what << ": a lone 0 was left at the end";
  }
}

// Keys typed while nothing can be seen: all go but Ctrl-C, and an extended
// key goes whole even when its scan code is 3 (Ctrl-2).
TEST(KeyBuffer, KeysTypedBlindAreDroppedButCtrlC) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> before;  // queued earlier, kept
    std::vector<std::uint8_t> typed;
    std::vector<std::uint8_t> left;
  };
  const Case cases[] = {
      {"characters and Enter", {}, {'a', 13, 'b'}, {}},
      {"Right and Enter, then Ctrl-C", {}, {0, 77, 13, 3}, {3}},
      {"Ctrl-2 is no Ctrl-C", {}, {0, 3, 'x'}, {}},
      {"keys queued before stay", {'q', 0, 72}, {0, 80, 3, 'z'}, {'q', 0, 72, 3}},
  };
  for (const Case& c : cases) {
    KeyQueue keys(c.before.begin(), c.before.end());
    keys.insert(keys.end(), c.typed.begin(), c.typed.end());
    DropKeysButCtrlC(keys, c.before.size());
    EXPECT_EQ(std::vector<std::uint8_t>(keys.begin(), keys.end()), c.left) << c.what;
  }
}

}  // namespace
}  // namespace platform
