// Finding out what the terminal can do, by asking it: the locale does not
// tell (a UTF-8 terminal under LANG=C is common in containers and over
// ssh). At the top left the probe writes é as UTF-8 (C3 A9: no byte of it
// is a C1 control to an 8-bit terminal) and asks for the cursor position
// (CSI 6 n). A terminal that decodes UTF-8 shows one character and answers
// column 2; one that does not shows two and answers column 3. Before that
// it asks whether mode 69 (DECLRMM, left and right margins) can be set
// (DECRQM, CSI ? 69 $ p); a terminal that knows the question answers
// CSI ? 69 ; n $ y, 1 or 2 for a mode it can set and reset, and answers it
// before the later question, so by the cursor's report every answer that
// will come has come. One that does not know it ignores it.
//
// The answers would look like keys to the key decoder (CSI row ; column R
// is a modified F3), so they are taken out of the input here, before the
// decoder sees it, whenever they come; keys typed meanwhile are kept, in
// order.
#pragma once

#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kUtf8Probe = "\x1b[?69$p\x1b[H\xc3\xa9\x1b[6n";
inline constexpr int kLeftRightMarginMode = 69;
// How long the first frame waits for the answer; a later answer is taken
// when it comes.
inline constexpr int kUtf8ProbeWaitMs = 3;

// Picks the first cursor position report, and the report on mode 69, out
// of the input.
struct ProbeScan {
  std::string held;       // bytes that may be the start of an answer
  bool answered = false;  // the cursor's position came
  int row = 0;
  int column = 0;
  bool margins_answered = false;
  bool margins_settable = false;
  // The terminal decodes UTF-8, as the answer shows.
  bool DecodesUtf8() const { return answered && column == 2; }
};

// Feeds input bytes; appends to keys every byte that is not an answer.
// After the cursor's report everything goes to keys.
void ScanProbeAnswer(ProbeScan& scan, std::string_view bytes, std::string& keys);
// Hands over what is held (an Esc, a sequence that was no answer).
void EndProbeScan(ProbeScan& scan, std::string& keys);

struct Utf8ProbeResult {
  bool written = false;  // the probe went out whole
  ProbeScan scan;        // the answers so far, and what may begin one
  std::string keys;      // typed while the probe waited
};

// Writes the probe and waits up to limit_ms for the cursor's report.
Utf8ProbeResult ProbeUtf8(int input_fd, int output_fd, int limit_ms = kUtf8ProbeWaitMs);

}  // namespace platform
