// What an idle program costs in the window: a loop polling for keys, as the
// title board does, on a private X server, with a steady screen and with a
// few blinking cells (which must turn about 3.75 times a second). Reports
// the share of one core the whole process used (renderer threads included)
// and how often the window was drawn.
#include <benchmark/benchmark.h>

#include <time.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/window/window_console.h"
#include "tests/window_xserver.h"

namespace {

constexpr auto kIdleSpan = std::chrono::seconds(3);

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void IdlePolling(benchmark::State& state, int blinking_cells) {
  window_test::XServer server;
  std::string error;
  if (!window_test::StartXServer(server, 1280, 1024, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  setenv("DISPLAY", server.display.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  {
    auto console = platform::WindowConsole::Open("ZAVOVU", &error);
    if (!console) {
      state.SkipWithError(error.c_str());
      window_test::StopXServer(server);
      return;
    }
    std::array<std::uint8_t, pc::kTextBytes> cells{};
    for (int cell = 0; cell < pc::kTextCells; ++cell) {
      cells[cell * 2] = static_cast<std::uint8_t>('A' + cell % 26);
      cells[cell * 2 + 1] = cell < blinking_cells ? 0x9E : 0x1E;
    }
    console->AttachText(pc::TextMemory(cells));
    console->SetCursorShape(pc::kCursorHidden);
    console->Wait(0);
    double cpu = 0;
    double wall = 0;
    std::uint64_t presents = 0;
    for (auto _ : state) {
      const std::uint64_t presents_before = console->presents();
      const double cpu_before = ProcessCpuSeconds();
      const auto start = std::chrono::steady_clock::now();
      while (std::chrono::steady_clock::now() - start < kIdleSpan) benchmark::DoNotOptimize(console->KeyWaiting());
      wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      cpu += ProcessCpuSeconds() - cpu_before;
      presents += console->presents() - presents_before;
    }
    state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / wall;
    state.counters["presents_per_s"] = static_cast<double>(presents) / wall;
    console->Shutdown();
  }
  window_test::StopXServer(server);
}

void BM_WindowIdleSteadyScreen(benchmark::State& state) { IdlePolling(state, 0); }
void BM_WindowIdleTwelveBlinkingCells(benchmark::State& state) { IdlePolling(state, 12); }

BENCHMARK(BM_WindowIdleSteadyScreen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowIdleTwelveBlinkingCells)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
