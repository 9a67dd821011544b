// The title board on the terminal display, measured from outside: the real
// reader runs on a pseudo-terminal of 80x25, and the bench reads what it
// sends and when. It reports how close the shot and the demolition come to
// their ideal times, the bytes each animation step costs, the processor
// time of an idle title loop, the time to the board's first whole frame on
// a terminal that answers the probe and on one that never does, and the
// peak memory beside the trivial terminal program's (the least a C++
// program showing a screen in a terminal takes), run the same way.
//
//   ideal miss:       21 steps of 15 ms (from CannonX 1, column 5 is empty)
//   ideal demolition: 710 steps of 3 ms (the 178 cells of the masthead,
//                     2 x 355 steps, hit from CannonX 19 at row 13)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kMissSteps = 21;
constexpr double kMissStepMs = 15.0;
constexpr int kShotStepsToMasthead = 10;  // rows 22 down to 13
constexpr int kMastheadCells = 178;
constexpr int kDemolitionSteps = 2 * (2 * kMastheadCells - 1);
constexpr double kDemolitionStepMs = 3.0;
constexpr auto kIdleTime = 10s;

const std::string kLeft = "\x1b[D";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Chunk {
  Clock::time_point at;
  std::size_t bytes;
};

// The reader (or another program) on the slave side of a pseudo-terminal,
// in a directory with a data file of its own.
class ReaderOnPty {
 public:
  explicit ReaderOnPty(const char* program = READER_PROGRAM) {
    char dir[] = "/tmp/game-bench-XXXXXX";
    dir_ = mkdtemp(dir);
    std::ofstream(dir_ + "/ZAVOVU.EXE") << "articles";
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(120);
      setenv("PC_DISPLAY", "terminal", 1);
      setenv("TERM", "xterm-256color", 1);
      execl(program, program, static_cast<char*>(nullptr));
      _exit(121);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~ReaderOnPty() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) close(master_);
    unlink((dir_ + "/ZAVOVU.EXE").c_str());
    rmdir(dir_.c_str());
  }
  bool ok() const { return pid_ > 0 && master_ >= 0; }
  pid_t pid() const { return pid_; }
  Clock::time_point started() const { return started_; }

  void Send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<std::size_t>(n);
    }
  }

  // Reads until nothing came for quiet, or until limit; the chunks as
  // they arrived.
  std::vector<Chunk> Drain(Clock::duration quiet, Clock::duration limit = 60s) {
    std::vector<Chunk> chunks;
    const auto give_up = Clock::now() + limit;
    auto last = Clock::now();
    char buffer[65536];
    while (Clock::now() < give_up) {
      pollfd fd{master_, POLLIN, 0};
      const auto left = quiet - (Clock::now() - last);
      const int timeout_ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
      if (timeout_ms <= 0) break;
      if (poll(&fd, 1, timeout_ms) <= 0) continue;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      last = Clock::now();
      chunks.push_back({last, static_cast<std::size_t>(n)});
    }
    return chunks;
  }

  // Reads until the first whole frame has come: every byte up to the
  // cursor's show or hide that ends the first present. The probe is
  // answered as a UTF-8 terminal answers, or never. The time from the
  // start, in milliseconds; negative when none came.
  double FirstFrameMs(bool answer) {
    std::string got;
    const auto give_up = Clock::now() + 10s;
    char buffer[65536];
    bool answered = false;
    while (Clock::now() < give_up) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 100) <= 0) continue;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
      const std::size_t probe = got.find("\x1b[6n");
      if (answer && !answered && probe != std::string::npos) {
        Send("\x1b[1;2R");
        answered = true;
      }
      if (probe == std::string::npos) continue;
      if (got.find("\x1b[?25l", probe) != std::string::npos || got.find("\x1b[?25h", probe) != std::string::npos) {
        return Ms(Clock::now() - started_);
      }
    }
    return -1;
  }

  // Processor time used so far, in nanoseconds: the scheduler's own count
  // where the kernel keeps it, else user and system time in clock ticks.
  double CpuNs() const {
    std::ifstream schedstat("/proc/" + std::to_string(pid_) + "/schedstat");
    double on_cpu_ns = 0;
    if (schedstat >> on_cpu_ns) return on_cpu_ns;
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stoull(field);
      if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) * 1e9 / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

  // A memory figure of /proc/<pid>/status in kilobytes: VmHWM is the peak
  // resident size, shared libraries' pages included; RssAnon the memory of
  // the program's own.
  double StatusKb(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
    }
    return 0;
  }

 private:
  std::string dir_;
  pid_t pid_ = -1;
  int master_ = -1;
  Clock::time_point started_;
};

std::size_t Bytes(const std::vector<Chunk>& chunks, std::size_t from = 0) {
  std::size_t total = 0;
  for (std::size_t i = from; i < chunks.size(); ++i) total += chunks[i].bytes;
  return total;
}

// Moves the cannon from 37 with Left presses and waits for the screen to settle.
void MoveLeftBy(ReaderOnPty& reader, int steps) {
  for (int i = 0; i < steps; ++i) reader.Send(kLeft);
  reader.Drain(300ms);
}

void BM_ShotThatMeetsNothing(benchmark::State& state) {
  ReaderOnPty reader;
  if (!reader.ok()) return state.SkipWithError("cannot start the reader on a pseudo-terminal");
  if (reader.Drain(500ms).empty()) return state.SkipWithError("the reader showed nothing");
  MoveLeftBy(reader, 12);  // 37 -> 1
  double total_ms = 0, bytes = 0;
  for (auto _ : state) {
    reader.Send("\r");
    const auto chunks = reader.Drain(150ms);
    if (chunks.size() < 2) return state.SkipWithError("the shot was not seen");
    // From the first step's block to the last step's restore: 21 waits.
    const double ms = Ms(chunks.back().at - chunks.front().at);
    state.SetIterationTime(ms / 1000.0);
    total_ms += ms;
    bytes += static_cast<double>(Bytes(chunks));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ideal_ms"] = kMissSteps * kMissStepMs;
  state.counters["over_ideal_pct"] = (total_ms / n / (kMissSteps * kMissStepMs) - 1.0) * 100.0;
  state.counters["bytes_per_step"] = bytes / n / kMissSteps;
}
BENCHMARK(BM_ShotThatMeetsNothing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DemolitionOfTheMasthead(benchmark::State& state) {
  double total_ms = 0, bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ReaderOnPty reader;  // a fresh board each time
    if (!reader.ok()) return state.SkipWithError("cannot start the reader on a pseudo-terminal");
    reader.Drain(500ms);
    MoveLeftBy(reader, 6);  // 37 -> 19: column 23 meets the masthead at row 13
    state.ResumeTiming();
    reader.Send("\r");
    // Backing out of a long path repaints cells that are already red or
    // black, which sends nothing: the walk can be silent for half a second.
    const auto chunks = reader.Drain(1500ms);
    // Presents come one per wait: the shot's ten 15 ms apart, then the
    // walk's every 3 ms. The walk starts with the eleventh.
    std::size_t present = 0, start = chunks.size();
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      if (i == 0 || chunks[i].at - chunks[i - 1].at > 1ms) ++present;
      if (present == kShotStepsToMasthead + 1) {
        start = i;
        break;
      }
    }
    if (start >= chunks.size()) return state.SkipWithError("the demolition was not seen");
    const double ms = Ms(chunks.back().at - chunks[start].at);
    state.SetIterationTime(ms / 1000.0);
    total_ms += ms;
    bytes += static_cast<double>(Bytes(chunks, start));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ideal_ms"] = kDemolitionSteps * kDemolitionStepMs;
  state.counters["over_ideal_pct"] = (total_ms / n / (kDemolitionSteps * kDemolitionStepMs) - 1.0) * 100.0;
  state.counters["bytes_per_step"] = bytes / n / kDemolitionSteps;
}
BENCHMARK(BM_DemolitionOfTheMasthead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IdleTitleLoop(benchmark::State& state) {
  for (auto _ : state) {
    ReaderOnPty reader;
    if (!reader.ok()) return state.SkipWithError("cannot start the reader on a pseudo-terminal");
    const auto first = reader.Drain(500ms);
    if (first.empty()) return state.SkipWithError("the reader showed nothing");
    const double cpu_before = reader.CpuNs();
    const auto idle_from = Clock::now();
    reader.Drain(kIdleTime + 1s, kIdleTime);
    const double wall_ns = std::chrono::duration<double, std::nano>(Clock::now() - idle_from).count();
    state.counters["idle_cpu_pct"] = (reader.CpuNs() - cpu_before) / wall_ns * 100.0;
    // One shot and a walk on top, so the peak covers the animations too.
    MoveLeftBy(reader, 6);
    reader.Send("\r");
    reader.Drain(300ms);
    state.counters["peak_memory_kb"] = reader.StatusKb("VmHWM");
    state.counters["own_memory_kb"] = reader.StatusKb("RssAnon");
  }
}
BENCHMARK(BM_IdleTitleLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first whole frame, five starts each on a terminal that answers the
// probe at once and on one that never answers: min, median and max.
void BM_FirstFrame(benchmark::State& state) {
  const bool answer = state.range(0) != 0;
  std::vector<double> ms;
  for (auto _ : state) {
    for (int k = 0; k < 5; ++k) {
      ReaderOnPty reader;
      if (!reader.ok()) return state.SkipWithError("cannot start the reader on a pseudo-terminal");
      const double first = reader.FirstFrameMs(answer);
      if (first < 0) return state.SkipWithError("no whole first frame");
      ms.push_back(first);
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["first_frame_ms_min"] = ms.front();
  state.counters["first_frame_ms"] = ms[ms.size() / 2];
  state.counters["first_frame_ms_max"] = ms.back();
}
BENCHMARK(BM_FirstFrame)->ArgName("terminal_answers")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Peak memory of the reader and of the trivial terminal program, each on
// the same pseudo-terminal a second after its first frame, three runs each
// taken in turn: the lowest of each.
void BM_PeakMemoryBesideTheTrivialProgram(benchmark::State& state) {
  double reader_kb = 1e18, trivial_kb = 1e18;
  for (auto _ : state) {
    for (int k = 0; k < 3; ++k) {
      for (const char* program : {READER_PROGRAM, TRIVIAL_PROGRAM}) {
        ReaderOnPty run(program);
        if (!run.ok() || run.Drain(1000ms, 5s).empty()) return state.SkipWithError("a program showed nothing");
        double& kb = program == std::string_view(READER_PROGRAM) ? reader_kb : trivial_kb;
        kb = std::min(kb, run.StatusKb("VmHWM"));
      }
    }
  }
  state.counters["reader_peak_kb"] = reader_kb;
  state.counters["trivial_peak_kb"] = trivial_kb;
  state.counters["reader_over_trivial_pct"] = (reader_kb / trivial_kb - 1.0) * 100.0;
}
BENCHMARK(BM_PeakMemoryBesideTheTrivialProgram)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
