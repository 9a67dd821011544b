#include "platform/terminal/utf8_probe.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "platform/write_fully.h"
#include "platform/wait_clock.h"

namespace platform {
namespace {

constexpr char kEsc = '\x1b';
constexpr char kCsi8 = '\x9b';  // CSI as one byte, from a terminal in 8-bit mode

// Whether held is a prefix of CSI digits ; digits R; complete says it ends
// in the R.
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
  bool semicolon = false;
  for (; i < held.size(); ++i) {
    const char c = held[i];
    if (c >= '0' && c <= '9') continue;
    if (c == ';' && !semicolon) {
      semicolon = true;
      continue;
    }
    if (c == 'R' && semicolon && i + 1 == held.size()) {
      *complete = true;
      return true;
    }
    return false;
  }
  return held.size() < 16;
}

void ParseAnswer(ProbeScan& scan) {
  const std::size_t start = scan.held[0] == kCsi8 ? 1 : 2;
  const std::size_t semicolon = scan.held.find(';', start);
  scan.row = std::atoi(scan.held.substr(start, semicolon - start).c_str());
  scan.column = std::atoi(scan.held.substr(semicolon + 1).c_str());
  scan.answered = true;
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
    if (complete) ParseAnswer(scan);
  }
}

void EndProbeScan(ProbeScan& scan, std::string& keys) {
  keys += scan.held;
  scan.held.clear();
}

bool LocaleAllowsUtf8() {
  const char* value = nullptr;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) {
      value = v;
      break;
    }
  }
  if (!value) return true;
  const std::string locale(value);
  const std::size_t dot = locale.find('.');
  if (dot == std::string::npos) return true;
  std::string codeset;
  for (std::size_t i = dot + 1; i < locale.size() && locale[i] != '@'; ++i) {
    if (locale[i] != '-') codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
  }
  return codeset == "utf8";
}

Utf8ProbeResult ProbeUtf8(int input_fd, int output_fd, int limit_ms) {
  Utf8ProbeResult result;
  ProbeScan scan;
  if (WriteFully(output_fd, kUtf8Probe.data(), kUtf8Probe.size())) {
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
  EndProbeScan(scan, result.keys);
  result.answered = scan.answered;
  result.decodes_utf8 = scan.answered ? scan.column == 2 : LocaleAllowsUtf8();
  return result;
}

}  // namespace platform
