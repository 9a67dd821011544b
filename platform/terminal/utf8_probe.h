// Finding out whether the terminal decodes UTF-8, which the locale alone
// does not tell (a UTF-8 terminal under LANG=C is common in containers and
// over ssh). At the top left the probe writes é as UTF-8 (C3 A9: no byte of
// it is a C1 control to an 8-bit terminal) and asks for the cursor
// position (CSI 6 n). A terminal that decodes UTF-8 shows one character
// and answers column 2; one that does not shows two and answers column 3.
//
// The answer, CSI row ; column R, would look like a modified F3 key to the
// key decoder, so it is taken out of the input here, before the decoder
// sees it; keys typed meanwhile are kept, in order.
#pragma once

#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kUtf8Probe = "\x1b[H\xc3\xa9\x1b[6n";
// How long the terminal has to answer before the locale decides.
inline constexpr int kUtf8ProbeLimitMs = 500;

// Picks the first cursor position report out of the input.
struct ProbeScan {
  std::string held;  // bytes that may be the start of the answer
  bool answered = false;
  int row = 0;
  int column = 0;
};

// Feeds input bytes; appends to keys every byte that is not the answer.
// After the answer everything goes to keys.
void ScanProbeAnswer(ProbeScan& scan, std::string_view bytes, std::string& keys);
// Hands over what is held (an Esc, a sequence that was no answer).
void EndProbeScan(ProbeScan& scan, std::string& keys);

struct Utf8ProbeResult {
  bool answered = false;
  bool decodes_utf8 = true;
  std::string keys;  // typed while the probe waited
};

// Writes the probe and waits up to limit_ms for the answer. Without one,
// the locale decides: a codeset named other than UTF-8 (LC_ALL, LC_CTYPE,
// LANG, the first set) means no UTF-8; none named ("C", "POSIX") keeps it.
Utf8ProbeResult ProbeUtf8(int input_fd, int output_fd, int limit_ms = kUtf8ProbeLimitMs);

// The locale's word on UTF-8, as above.
bool LocaleAllowsUtf8();

}  // namespace platform
