#include "platform/terminal/utf8_probe.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "platform/write_fully.h"
#include "platform/wait_clock.h"

namespace platform {
namespace {

constexpr char kEsc = '\x1b';
constexpr char kCsi8 = '\x9b';  // CSI as one byte, from a terminal in 8-bit mode

// Whether held is a prefix of one of the answers: CSI digits ; digits R
// (the cursor's position) or CSI ? digits ; digits $ y (a mode's state);
// complete says it is a whole one.
bool IsAnswerPrefix(const std::string& held, bool* complete) {
  *complete = false;
  std::size_t i = 0;
  if (held[0] == kCsi8) {
    i = 1;
  } else {
    if (held.size() < 2) return true;
    if (held[1] != '[') return false;
    i = 2;
  }
  if (i == held.size()) return true;
  const bool mode = held[i] == '?';
  if (mode) ++i;
  bool semicolon = false;
  for (; i < held.size(); ++i) {
    const char c = held[i];
    if (c >= '0' && c <= '9') continue;
    if (c == ';' && !semicolon) {
      semicolon = true;
      continue;
    }
    if (mode && c == '$' && semicolon && i + 1 < held.size()) {
      if (held[i + 1] != 'y' || i + 2 != held.size()) return false;
      *complete = true;
      return true;
    }
    if (mode && c == '$' && semicolon) return true;
    if (!mode && c == 'R' && semicolon && i + 1 == held.size()) {
      *complete = true;
      return true;
    }
    return false;
  }
  return held.size() < 16;
}

// A run of decimal digits from at, as a number (0 for none).
int DigitsAt(const std::string& text, std::size_t at) {
  int n = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && n < 100000; ++at) n = n * 10 + (text[at] - '0');
  return n;
}

// Two numbers after the introducer (and a '?'), as in both answers.
void ParseNumbers(const std::string& held, int* first, int* second) {
  std::size_t start = held[0] == kCsi8 ? 1 : 2;
  if (held[start] == '?') ++start;
  *first = DigitsAt(held, start);
  *second = DigitsAt(held, held.find(';', start) + 1);
}

void TakeAnswer(ProbeScan& scan) {
  int first = 0, second = 0;
  ParseNumbers(scan.held, &first, &second);
  if (scan.held.back() == 'R') {
    scan.row = first;
    scan.column = second;
    scan.answered = true;
  } else if (first == kLeftRightMarginMode) {
    // 1 set, 2 reset: a mode the program may change; 0 unknown, 3 and 4
    // fixed.
    scan.margins_answered = true;
    scan.margins_settable = second == 1 || second == 2;
  }
  scan.held.clear();
}

}  // namespace

void ScanProbeAnswer(ProbeScan& scan, std::string_view bytes, std::string& keys) {
  for (const char c : bytes) {
    if (scan.answered) {
      keys += c;
      continue;
    }
    if (scan.held.empty()) {
      if (c == kEsc || c == kCsi8) {
        scan.held += c;
      } else {
        keys += c;
      }
      continue;
    }
    scan.held += c;
    bool complete = false;
    if (!IsAnswerPrefix(scan.held, &complete)) {
      // Not the answer: all but the last byte are keys; the last may start
      // the answer itself.
      scan.held.pop_back();
      keys += scan.held;
      scan.held.clear();
      if (c == kEsc || c == kCsi8) {
        scan.held += c;
      } else {
        keys += c;
      }
      continue;
    }
    if (complete) TakeAnswer(scan);
  }
}

void EndProbeScan(ProbeScan& scan, std::string& keys) {
  keys += scan.held;
  scan.held.clear();
}

Utf8ProbeResult ProbeUtf8(int input_fd, int output_fd, int limit_ms) {
  Utf8ProbeResult result;
  ProbeScan scan;
  result.written = WriteFully(output_fd, kUtf8Probe.data(), kUtf8Probe.size());
  if (result.written) {
    const std::uint64_t deadline = MonotonicNs() + static_cast<std::uint64_t>(limit_ms) * 1000000;
    while (!scan.answered) {
      const std::uint64_t now = MonotonicNs();
      if (now >= deadline) break;
      pollfd in = {input_fd, POLLIN, 0};
      const int ready = ::poll(&in, 1, static_cast<int>((deadline - now + 999999) / 1000000));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      char buffer[256];
      const ssize_t n = ::read(input_fd, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) break;
      ScanProbeAnswer(scan, std::string_view(buffer, static_cast<std::size_t>(n)), result.keys);
    }
  }
  result.scan = scan;
  return result;
}

}  // namespace platform
