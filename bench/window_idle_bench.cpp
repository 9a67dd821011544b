// What an idle program costs in the window: the title board polling for
// keys, with its blinking cells (which turn about 3.75 times a second),
// and a steady screen, on a private Xvfb at 1280x960 without shared memory
// (as over ssh -X), drawn by each path in the same run: the window's own
// surface taking only the changed cells, and a texture stretched whole.
// Reports the share of one core the program used (renderer threads
// included), the X server's own share, how often the window was drawn and
// the bytes sent to the X server, counted by a relay in front of it.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/x11_byte_counter.h"
#include "pc/attribute.h"
#include "platform/host_console.h"
#include "platform/window/window_console.h"
#include "reader/cannon.h"
#include "reader/magazine.h"
#include "reader/score.h"
#include "reader/start_up.h"
#include "tests/window_xserver.h"

#ifndef ZAVOVU_BIN_DIR
#define ZAVOVU_BIN_DIR "."
#endif

namespace {

constexpr auto kSettleSpan = std::chrono::seconds(1);
constexpr auto kIdleSpan = std::chrono::seconds(6);
// A screen twice 640x480 fits on with room for the window's frame.
constexpr int kServerW = 1600;
constexpr int kServerH = 1200;

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// User and system time of another process, from /proc/<pid>/stat.
double OtherCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const auto name_end = line.rfind(')');
  if (name_end == std::string::npos) return 0;
  std::istringstream fields(line.substr(name_end + 2));
  std::string field;
  double ticks = 0;
  // After the name: state is field 3; utime and stime are 14 and 15.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number >= 14) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Desktop {
  window_test::XServer server;
  bench_x11::ByteCounter counter;
  std::string error;
  bool ready = false;
};

Desktop& GetDesktop() {
  static Desktop desktop = [] {
    Desktop d;
    if (!window_test::StartXServer(d.server, kServerW, kServerH, &d.error, {"-extension", "MIT-SHM"})) return d;
    if (!bench_x11::StartByteCounter(d.counter, d.server.display, &d.error)) return d;
    setenv("DISPLAY", d.counter.display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    d.ready = true;
    return d;
  }();
  return desktop;
}

void Idle(platform::Console& console, std::chrono::steady_clock::duration span) {
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < span) benchmark::DoNotOptimize(console.KeyWaiting());
}

void IdlePolling(benchmark::State& state, const char* path, bool title_board) {
  Desktop& desktop = GetDesktop();
  if (!desktop.ready) {
    state.SkipWithError(desktop.error.c_str());
    return;
  }
  if (chdir(ZAVOVU_BIN_DIR) != 0) {
    state.SkipWithError("no bin directory");
    return;
  }
  setenv("PC_WINDOW_PRESENT", path, 1);
  std::string error;
  auto host = platform::WindowHost::Open("ZAVOVU", "zavovu", &error);
  platform::WindowHost* window = host.get();
  auto console = host ? std::make_unique<platform::HostConsole>(std::move(host)) : nullptr;
  if (!console) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto magazine = std::make_unique<reader::Magazine>();
  std::array<std::uint8_t, pc::kTextBytes> steady{};
  if (title_board) {
    reader::AttachScreen(magazine->kit, *console);
    reader::StartUp(*magazine);
    // As the title loop draws them before it polls: the cannon blinks.
    reader::DrawScore(magazine->kit, magazine->game.Score);
    reader::DrawCannon(magazine->kit, magazine->game.CannonX);
  } else {
    for (int cell = 0; cell < pc::kTextCells; ++cell) {
      steady[static_cast<std::size_t>(cell) * 2] = static_cast<std::uint8_t>('A' + cell % 26);
      steady[static_cast<std::size_t>(cell) * 2 + 1] = 0x1E;
    }
    console->AttachText(pc::TextMemory(steady));
    console->SetCursorShape(pc::kCursorHidden);
  }
  int blinking = 0;
  if (const auto cells = console->AttachedText()) {
    for (int cell = 0; cell < pc::kTextCells; ++cell) blinking += pc::Blinks((*cells)[cell * 2 + 1]) ? 1 : 0;
  }
  // The desktop's first exposures and placement draw it whole a few times.
  Idle(*console, kSettleSpan);
  double cpu = 0;
  double server_cpu = 0;
  double wall = 0;
  std::uint64_t presents = 0;
  std::uint64_t whole = 0;
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    const std::uint64_t presents_before = window->presents();
    const std::uint64_t whole_before = window->whole_presents();
    const std::uint64_t bytes_before = desktop.counter.to_server->load();
    const double cpu_before = ProcessCpuSeconds();
    const double server_before = OtherCpuSeconds(desktop.server.pid);
    const auto start = std::chrono::steady_clock::now();
    Idle(*console, kIdleSpan);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu += ProcessCpuSeconds() - cpu_before;
    server_cpu += OtherCpuSeconds(desktop.server.pid) - server_before;
    presents += window->presents() - presents_before;
    whole += window->whole_presents() - whole_before;
    bytes += desktop.counter.to_server->load() - bytes_before;
  }
  state.counters["on_surface"] = window->DrawsOnSurface() ? 1 : 0;
  state.counters["view_w"] = window->PictureView().w;
  state.counters["view_h"] = window->PictureView().h;
  state.counters["blinking_cells"] = blinking;
  state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / wall;
  state.counters["xvfb_cpu_percent"] = 100.0 * server_cpu / wall;
  state.counters["presents_per_s"] = static_cast<double>(presents) / wall;
  state.counters["whole_presents"] = static_cast<double>(whole);
  state.counters["KB_to_server_per_s"] = static_cast<double>(bytes) / 1000.0 / wall;
  state.counters["KB_per_present"] = presents ? static_cast<double>(bytes) / 1000.0 / static_cast<double>(presents) : 0;
  console->Shutdown();
}

void BM_TitleBoardSurface(benchmark::State& state) { IdlePolling(state, "surface", true); }
void BM_TitleBoardTexture(benchmark::State& state) { IdlePolling(state, "texture", true); }
void BM_SteadyScreenSurface(benchmark::State& state) { IdlePolling(state, "surface", false); }
void BM_SteadyScreenTexture(benchmark::State& state) { IdlePolling(state, "texture", false); }

BENCHMARK(BM_TitleBoardSurface)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleBoardTexture)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SteadyScreenSurface)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SteadyScreenTexture)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Desktop& desktop = GetDesktop();
  bench_x11::StopByteCounter(desktop.counter);
  window_test::StopXServer(desktop.server);
  return 0;
}
