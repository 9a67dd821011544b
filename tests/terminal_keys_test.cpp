// The terminal key decoder as a table: what a terminal sends, read in one
// or more pieces at given times, and the PC key bytes that come out.
#include "platform/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

// One read of input at a time, or (bytes empty) input found idle then.
struct Step {
  // An empty string marks an idle step, so a table row cannot express a read of zero bytes.
  std::string bytes;
  std::uint64_t at_ms = 0;
};

// The keys are the complete expected output, compared for equality: a surplus byte fails a case
// just as a missing one does.
struct Case {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::uint8_t> keys;
};

// Makes input readable in failure messages, where a raw escape byte could act on the terminal
// showing them. The loop variable is unsigned so that bytes from 0x80 up take the hexadecimal
// branch and do not compare as negative.
std::string Printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      out += "ESC ";
    } else if (c < 0x20 || c >= 0x7F) {
      // Each escaped byte needs five characters and the terminating null, so six of the eight are
      // used.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X ", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
      out += ' ';
    }
  }
  return out;
}

// Runs one decoder through all steps, so a sequence begun in one read can be completed by a later
// one. Nothing is expired at the end: input still undecided after the last step gives no key,
// which is why cases with a lone Esc need an idle step of their own.
std::vector<std::uint8_t> Decode(const std::vector<Step>& steps) {
  KeyDecoder decoder;
  KeyQueue keys;
  for (const Step& s : steps) {
    // The tables count in milliseconds, the decoder in microseconds.
    const std::uint64_t now_us = s.at_ms * 1000;
    if (s.bytes.empty()) {
      ExpireKeyWait(decoder, now_us, keys);
    } else {
      const auto* data = reinterpret_cast<const std::uint8_t*>(s.bytes.data());
      FeedKeyBytes(decoder, {data, s.bytes.size()}, now_us, keys);
    }
  }
  return {keys.begin(), keys.end()};
}

std::string Describe(const std::vector<Step>& steps) {
  std::string out;
  for (const Step& s : steps) {
    out += "[" + std::to_string(s.at_ms) + " ms: " + (s.bytes.empty() ? "idle" : Printable(s.bytes)) + "] ";
  }
  return out;
}

// Idle long after the last read: whatever waits is decided.
constexpr std::uint64_t kLater = 1000;

// The second byte of each pair is the scan code in decimal. Modifiers are dropped: Ctrl-Right as
// ESC [ 1 ; 5 C gives 0, 77, just like the plain ESC [ C. There are no idle steps here, so a
// complete sequence must give its key at once, without waiting for more input.
const Case kMovementKeys[] = {
    {"CSI Up", {{"\x1b[A"}}, {0, 72}},
    {"CSI Down", {{"\x1b[B"}}, {0, 80}},
    {"CSI Right", {{"\x1b[C"}}, {0, 77}},
    {"CSI Left", {{"\x1b[D"}}, {0, 75}},
    {"CSI Home", {{"\x1b[H"}}, {0, 71}},
    {"CSI End", {{"\x1b[F"}}, {0, 79}},
    {"SS3 Up", {{"\x1bOA"}}, {0, 72}},
    {"SS3 Down", {{"\x1bOB"}}, {0, 80}},
    {"SS3 Right", {{"\x1bOC"}}, {0, 77}},
    {"SS3 Left", {{"\x1bOD"}}, {0, 75}},
    {"SS3 Home", {{"\x1bOH"}}, {0, 71}},
    {"SS3 End", {{"\x1bOF"}}, {0, 79}},
    {"CSI 1~ Home", {{"\x1b[1~"}}, {0, 71}},
    {"CSI 7~ Home (rxvt)", {{"\x1b[7~"}}, {0, 71}},
    {"CSI 4~ End", {{"\x1b[4~"}}, {0, 79}},
    {"CSI 8~ End (rxvt)", {{"\x1b[8~"}}, {0, 79}},
    {"CSI 5~ PgUp", {{"\x1b[5~"}}, {0, 73}},
    {"CSI 6~ PgDn", {{"\x1b[6~"}}, {0, 81}},
    {"CSI 2~ Insert", {{"\x1b[2~"}}, {0, 82}},
    {"CSI 3~ Delete", {{"\x1b[3~"}}, {0, 83}},
    {"Ctrl-Right", {{"\x1b[1;5C"}}, {0, 77}},
    {"Shift-Up", {{"\x1b[1;2A"}}, {0, 72}},
    {"Ctrl-PgDn", {{"\x1b[6;5~"}}, {0, 81}},
    {"Ctrl-Home (rxvt)", {{"\x1b[7^"}}, {0, 71}},
    {"Shift-Left (rxvt)", {{"\x1b[d"}}, {0, 75}},
    {"Ctrl-Up (rxvt SS3)", {{"\x1bOa"}}, {0, 72}},
    {"SS3 with modifier", {{"\x1bO5D"}}, {0, 75}},
    {"two keys in one read", {{"\x1b[A\x1b[6~"}}, {0, 72, 0, 81}},
};

// Some inputs are written as two adjacent literals because a hexadecimal escape takes in every hex
// digit after it: a following "a" or "b" would become part of the number. That trailing letter
// also shows that the decoder resumes with the next character after rejecting one.
const Case kCharacters[] = {
    {"letters and digits", {{"aZ9 "}}, {'a', 'Z', '9', ' '}},
    {"CR is Enter", {{"\r"}}, {13}},
    {"LF is Enter", {{"\n"}}, {13}},
    {"CR LF is one Enter", {{"\r\n"}}, {13}},
    {"CR LF split is one Enter", {{"\r", 0}, {"\n", 1}}, {13}},
    {"LF LF is two", {{"\n\n"}}, {13, 13}},
    {"CR CR is two", {{"\r\r"}}, {13, 13}},
    {"Ctrl-C is byte 3", {{"\x03"}}, {3}},
    {"Tab and Backspace", {{"\t\x08"}}, {9, 8}},
    {"DEL is the PC's Backspace", {{"\x7f"}}, {8}},
    {"NUL is Ctrl-2", {{std::string(1, '\0')}}, {0, 3}},
    {"UTF-8 two bytes", {{"\xc3\xa9"}}, {0x82}},
    {"UTF-8 three bytes", {{"\xe2\x96\x88"}}, {0xDB}},
    {"UTF-8 smiley is code 1", {{"\xe2\x98\xba"}}, {1}},
    {"UTF-8 split across reads", {{"\xe2\x96", 0}, {"\x88", 1}}, {0xDB}},
    {"UTF-8 not in the code page",
     {{"\xe2\x82\xac"
       "a"}},
     {'a'}},
    {"UTF-8 four bytes not in the code page",
     {{"\xf0\x9f\x98\x80"
       "b"}},
     {'b'}},
    {"UTF-8 broken off",
     {{"\xc3"
       "a"}},
     {'a'}},
    {"stray continuation byte",
     {{"\x80"
       "a"}},
     {'a'}},
    {"Latin-1 byte",
     {{"\xe9"
       "a"}},
     {'a'}},
    {"overlong form of A",
     {{"\xe0\x81\x81"
       "b"}},
     {'b'}},
    {"overlong two-byte form",
     {{"\xc1\x81"
       "b"}},
     {'b'}},
    {"surrogate half",
     {{"\xed\xa0\x80"
       "b"}},
     {'b'}},
};

// The function keys give 0 and the BIOS scan code, as a PC's BIOS does.
const Case kFunctionKeys[] = {
    {"F1 (SS3)", {{"\x1bOP"}}, {0, 0x3B}},
    {"F4 (SS3)", {{"\x1bOS"}}, {0, 0x3E}},
    {"Ctrl-F3 (CSI 1;5R)", {{"\x1b[1;5R"}}, {0, 0x3D}},
    {"F1 (rxvt)", {{"\x1b[11~"}}, {0, 0x3B}},
    {"F5", {{"\x1b[15~"}}, {0, 0x3F}},
    {"F6", {{"\x1b[17~"}}, {0, 0x40}},
    {"F10", {{"\x1b[21~"}}, {0, 0x44}},
    {"Shift-F10", {{"\x1b[21;2~"}}, {0, 0x44}},
    {"F11", {{"\x1b[23~"}}, {0, 0x85}},
    {"F12", {{"\x1b[24~"}}, {0, 0x86}},
    {"Linux console F1", {{"\x1b[[A"}}, {0, 0x3B}},
    {"Linux console F5", {{"\x1b[[E"}}, {0, 0x3F}},
    {"Shift-Tab", {{"\x1b[Z"}}, {0, 0x0F}},
    {"no key between F5 and F6", {{"\x1b[16~a"}}, {'a'}},
};

// The times fit only an escape wait above 10 ms and no longer than 25 ms: an Esc read at 0 is
// still open at 10, and one read at 100 is decided by 125. Elapsed time alone decides nothing;
// only an idle step does. So ESC at 0 and "[B" at 200 still make Down, while an idle step at 30 in
// between turns the same bytes into Esc, "[" and "B".
const Case kEscapes[] = {
    {"lone Esc after the wait", {{"\x1b", 0}, {"", 30}}, {27}},
    {"lone Esc not before the wait", {{"\x1b", 0}, {"", 10}}, {}},
    {"lone Esc: wait measured from its read", {{"\x1b", 100}, {"", 110}, {"", 125}}, {27}},
    {"Esc then sequence in one read", {{"\x1b\x1b[A"}}, {27, 0, 72}},
    {"Esc Esc", {{"\x1b\x1b", 0}, {"", kLater}}, {27, 27}},
    {"Esc then a letter at once", {{"\x1bq"}}, {27, 'q'}},
    {"Esc then Enter at once", {{"\x1b\r"}}, {27, 13}},
    {"sequence split after Esc", {{"\x1b", 0}, {"[A", 5}}, {0, 72}},
    {"sequence split after the bracket", {{"\x1b[", 0}, {"A", 5}}, {0, 72}},
    {"sequence split in the parameters", {{"\x1b[1;", 0}, {"5C", 5}}, {0, 77}},
    {"split bytes stay together when no idle read came between", {{"\x1b", 0}, {"[B", 200}}, {0, 80}},
    {"idle read past the wait ends the Esc", {{"\x1b", 0}, {"", 30}, {"[B", 31}}, {27, '[', 'B'}},
    {"unfinished sequence is dropped after the wait", {{"\x1b[1;", 0}, {"", 30}, {"x", 31}}, {'x'}},
    {"unknown CSI",
     {{"\x1b[99x"
       "a"}},
     {'a'}},
    {"private report is not a key",
     {{"\x1b[?1;2c"
       "a"}},
     {'a'}},
    {"cursor report is not a key",
     {{"\x1b[12;40R"
       "a"}},
     {'a'}},
    {"pasted text markers", {{"\x1b[200~hi\x1b[201~"}}, {'h', 'i'}},
    {"overlong parameters",
     {{"\x1b[" + std::string(40, '1') +
       "A"
       "a"}},
     {'a'}},
    {"OSC string to BEL",
     {{"\x1b]11;rgb:0/0/0\x07"
       "a"}},
     {'a'}},
    {"OSC string to ST",
     {{"\x1b]11;rgb:0/0/0\x1b\\"
       "a"}},
     {'a'}},
    {"Ctrl-C breaks a sequence", {{"\x1b[1\x03"}}, {3}},
    {"Esc breaks a sequence", {{"\x1b[1\x1b[A"}}, {0, 72}},
};

// Taking the array by reference keeps its length, which the range loop needs; a pointer would lose
// it. A failed row is reported with its name and input, and the rows after it still run.
template <std::size_t N>
void CheckAll(const Case (&cases)[N]) {
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.steps), c.keys) << c.name << ": " << Describe(c.steps);
  }
}

TEST(TerminalKeys, MovementKeysInEveryEncodingGiveZeroAndTheScanCode) { CheckAll(kMovementKeys); }
TEST(TerminalKeys, CharactersGiveTheirCodePageCodes) { CheckAll(kCharacters); }
TEST(TerminalKeys, EscIsToldFromSequencesByTheWait) { CheckAll(kEscapes); }
TEST(TerminalKeys, FunctionKeysGiveZeroAndTheirBiosScanCodes) { CheckAll(kFunctionKeys); }

// Whatever the terminal sends, and however the reads split it, the keys
// are the same and well formed: a 0 is always followed by a scan code of
// a key the decoder knows.
TEST(TerminalKeys, AnyInputSplitAnyWayGivesTheSameWellFormedKeys) {
  // Fragments of escape sequences and of UTF-8 characters, so that random strings often hold
  // sequences that are broken off, nested or joined to the wrong ending.
  const std::string pieces[] = {"\x1b", "[",    "O",  "1",    ";",    "5",    "~",    "A",    "C",
                                "H",    "\r",   "\n", "a",    "\x03", "\xc3", "\xa9", "\xe2", "\x96",
                                "\x88", "\x7f", "]",  "\x07", "\\",   "?",    "P",    "0"};
  // Second bytes accepted after a 0, in decimal: 59 to 68 are F1 to F10, 133 and 134 are F11 and
  // F12. A key added to the decoder that these pieces can spell needs its code here too.
  const std::vector<std::uint8_t> known_scans = {3,  15, 59, 60, 61, 62, 63, 64, 65, 66, 67,  68,
                                                 71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 133, 134};
  // The fixed seed gives the same inputs on every run, so a failing round can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    std::string input;
    const int count = 1 + static_cast<int>(rng() % 24);
    for (int i = 0; i < count; ++i) input += pieces[rng() % std::size(pieces)];
    // End on something that settles every state, then let the wait pass.
    input += "\x07\x1b\\z";
    const std::vector<Step> whole = {{input, 0}, {"", kLater}};
    // Each read takes 1 to 4 bytes and is stamped with its offset in the input, so the next one
    // follows at most 4 ms later. The last read may be shorter, as substr stops at the end of the
    // string.
    std::vector<Step> split;
    for (std::size_t at = 0; at < input.size();) {
      const std::size_t n = 1 + rng() % 4;
      split.push_back({input.substr(at, n), at});  // 1 ms apart: within the wait
      at += n;
    }
    // The input's length is added so that the idle step comes well after the last read, however
    // long the input is.
    split.push_back({"", kLater + input.size()});
    const auto keys = Decode(whole);
    EXPECT_EQ(Decode(split), keys) << Describe(split);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != 0) continue;
      // This has to stop the test on failure, because the next line reads the element after the 0.
      ASSERT_LT(i + 1, keys.size()) << Describe(whole);
      EXPECT_NE(std::find(known_scans.begin(), known_scans.end(), keys[i + 1]), known_scans.end()) << Describe(whole);
      // Steps over the scan code, so that it is not examined as a key of its own.
      ++i;
    }
  }
}

// Times are in microseconds here, with no conversion. A letter is decided at once and leaves no
// deadline; an Esc read at 1000 sets one at 1000 plus the wait. Expiring at exactly that moment
// already counts as waited out, so the Esc is delivered and the deadline goes.
TEST(TerminalKeys, DeadlineIsOnlySetWhileSomethingIsPending) {
  KeyDecoder decoder;
  KeyQueue keys;
  const std::uint8_t esc[] = {0x1B};
  const std::uint8_t a[] = {'a'};
  FeedKeyBytes(decoder, a, 0, keys);
  EXPECT_FALSE(KeyWaitDeadline(decoder));
  FeedKeyBytes(decoder, esc, 1000, keys);
  EXPECT_EQ(KeyWaitDeadline(decoder), 1000 + kEscapeWaitUs);
  ExpireKeyWait(decoder, 1000 + kEscapeWaitUs, keys);
  EXPECT_FALSE(KeyWaitDeadline(decoder));
  EXPECT_EQ(std::vector<std::uint8_t>(keys.begin(), keys.end()), (std::vector<std::uint8_t>{'a', 27}));
}

}  // namespace
}  // namespace platform
