// RenderAnsi against libvterm on the same 10 KB page: cursor moves, colour
// changes, line ends that scroll, clears, and saved positions. Both report
// the page's own bytes per second, so the figures compare directly.
#include <benchmark/benchmark.h>
#include <vterm.h>

#include <cstdint>
#include <string>

#include "pc/cp437.h"
#include "reader/articles/ansi_render.h"

namespace {

constexpr std::size_t kPageBytes = 10 * 1024;

// A busy page: coloured text, block glyphs, absolute and relative moves,
// saves and restores, line clears, and enough line ends to scroll.
std::string MakePage() {
  std::string page = "\x1b[2J";
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  static const char* const kWords[] = {"sQuALoRiX", "node", "baud", "sysop", "warez-free", "leet", "BBS", "ANSI"};
  while (page.size() < kPageBytes - 64) {
    switch (next(8)) {
      case 0:
        page += "\x1b[" + std::to_string(1 + next(25)) + ";" + std::to_string(1 + next(80)) + "H";
        break;
      case 1:
        page += "\x1b[" + std::to_string(next(2)) + ";" + std::to_string(30 + next(8)) + ";" +
                std::to_string(40 + next(8)) + "m";
        break;
      case 2:
        page += "\r\n";
        break;
      case 3:
        page += "\x1b[" + std::to_string(1 + next(10)) + "C";
        break;
      case 4:
        page += "\x1b[s\x1b[" + std::to_string(1 + next(3)) + "A\xdb\xdb\xb2\xb1\xb0\x1b[u";
        break;
      case 5:
        page += "\x1b[K";
        break;
      default:
        for (int i = 0, n = 1 + static_cast<int>(next(4)); i < n; ++i) {
          page += kWords[next(8)];
          page += ' ';
        }
        break;
    }
  }
  return page;
}

// The same page as libvterm reads it: UTF-8 glyphs, and ESC 7 / ESC 8 for
// the save and restore it does not take as ESC [s and ESC [u.
std::string ForVterm(const std::string& page) {
  std::string out;
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (page.compare(i, 3, "\x1b[s") == 0) {
      out +=
          "\x1b"
          "7";
      i += 2;
    } else if (page.compare(i, 3, "\x1b[u") == 0) {
      out +=
          "\x1b"
          "8";
      i += 2;
    } else {
      const auto b = static_cast<std::uint8_t>(page[i]);
      if (b >= 0x80) {
        out += pc::Cp437ToUtf8(b);
      } else {
        out += page[i];
      }
    }
  }
  return out;
}

void BM_RenderAnsi(benchmark::State& state) {
  const std::string page = MakePage();
  reader::TextScreen screen{};
  reader::AnsiRendering rendering;
  for (auto _ : state) {
    reader::RenderAnsi(rendering, screen, reinterpret_cast<const std::uint8_t*>(page.data()),
                       static_cast<std::uint16_t>(page.size()));
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_RenderAnsi);

void BM_Libvterm(benchmark::State& state) {
  const std::string page = MakePage();
  const std::string input = ForVterm(page);
  VTerm* vt = vterm_new(25, 80);
  vterm_set_utf8(vt, 1);
  VTermScreen* vscreen = vterm_obtain_screen(vt);
  vterm_screen_reset(vscreen, 1);
  for (auto _ : state) {
    vterm_input_write(vt, input.data(), input.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
  vterm_free(vt);
}
BENCHMARK(BM_Libvterm);

}  // namespace

BENCHMARK_MAIN();
