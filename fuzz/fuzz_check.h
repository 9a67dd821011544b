// Checks for the fuzz targets. A broken invariant prints what broke and
// aborts, which libFuzzer reports as a crash and saves the input for.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void FailCheck(const char* what, const char* file, int line) {
  std::fprintf(stderr, "\n%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(condition, what)                                  \
  do {                                                               \
    if (!(condition)) ::fuzz::FailCheck((what), __FILE__, __LINE__); \
  } while (false)
