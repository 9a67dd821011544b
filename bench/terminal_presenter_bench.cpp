// Bytes the terminal presenter sends for the magazine's own updates, side
// by side with ncurses sending the same updates to a pipe as
// TERM=xterm-256color, in the same run.
//
// The screens are the real reader's: its menus, text viewer and ANSI pages
// run headless on the built data file, and every screen the program shows
// when it reads a key is kept. Each key script (open a menu, pick an
// article, scroll it, close both) is one sequence: the presenter and
// ncurses each see the whole sequence in order, its first screen painted
// on a fresh terminal and not counted, every later one counted as one step.
// ncurses runs with leaveok and idlok and no clearok between steps, so it
// may use its own scrolling and never moves the cursor back for nothing.
//
// "ours" is the 16-colour mode, the one comparable with ncurses (both send
// 30-37/90-97 and 40-47), on xterm-256color as ncurses is, so with SU/SD;
// "with margins" is the same on a terminal with left and right margins
// (DECLRMM); "no SU/SD" is the presenter as on the Linux console, which has
// none; "no row shifts" is the presenter with row shifts off, and "24-bit"
// the mode used when COLORTERM says so. Every case prints min / median /
// max bytes a step and how many steps sent more than ncurses did for the
// same step. libvterm is fed every step of every sequence, without
// margins, with them and without SU/SD, and must show the headless screen
// after each. Then each step's processor time, ours beside ncurses', both
// writing to a pipe and reading it back, each step the least of several
// rounds taken in turn; and Google Benchmark times one step of a few kinds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <ncursesw/curses.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "pc/attribute.h"
#include "pc/colours.h"
#include "pc/cp437.h"
#include "pc/keys.h"
#include "platform/headless/headless_console.h"
#include "platform/program_exit.h"
#include "platform/terminal/terminal_presenter.h"
#include "reader/magazine.h"
#include "reader/menus.h"
#include "reader/start_up.h"

#ifndef ZAVOVU_BIN_DIR
#define ZAVOVU_BIN_DIR "."
#endif

namespace {

using pc::kTextCells;
using pc::kTextColumns;
using Screen = std::array<std::uint8_t, pc::kTextBytes>;

// ---- the reader's screens ---------------------------------------------------

// A headless PC that keeps the screen shown each time the program reads
// the first byte of a key.
class RecordingConsole final : public platform::Console {
 public:
  explicit RecordingConsole(std::vector<std::uint8_t> keys) : inner_(std::move(keys)) {}
  void AttachText(pc::TextMemory cells) override { inner_.console().AttachText(cells); }
  void SetCursorShape(std::uint16_t shape) override { inner_.console().SetCursorShape(shape); }
  void ShowPixels(const pc::PixelFrame& frame) override { inner_.console().ShowPixels(frame); }
  bool KeyWaiting() override { return inner_.console().KeyWaiting(); }
  std::uint8_t PeekKey() override { return inner_.console().PeekKey(); }
  std::uint8_t ReadKey() override {
    if (!scan_next_) Keep();
    const std::uint8_t key = inner_.console().ReadKey();
    scan_next_ = key == pc::kKeyExtended;
    return key;
  }
  void Wait(std::uint32_t microseconds) override { inner_.console().Wait(microseconds); }
  std::optional<pc::TextMemory> AttachedText() const override { return inner_.console().AttachedText(); }
  std::optional<pc::PixelFrame> LastPixels() const override { return inner_.console().LastPixels(); }
  void Shutdown() override { inner_.console().Shutdown(); }

  void Type(const std::vector<std::uint8_t>& keys) { inner_.Type(keys); }
  void Keep() {
    Screen s{};
    const auto text = inner_.console().AttachedText();
    std::copy(text->begin(), text->end(), s.begin());
    screens.push_back(s);
  }
  std::vector<Screen> screens;

 private:
  platform::HeadlessConsole inner_;
  bool scan_next_ = false;
};

// One step of a sequence: the key that made it, and what it is an example of.
struct Sequence {
  std::vector<Screen> screens;    // screens[0] is painted first, not counted
  std::vector<std::string> kind;  // kind[k]: what the step to screens[k + 1] is
};

struct Script {
  int menu = 0;
  std::vector<std::pair<std::vector<std::uint8_t>, std::string>> keys;  // a key's bytes and its step's kind
};

// Runs one menu on the title board with the script's keys and gives the
// screens: the board, then one for every key read, then the board again.
Sequence RunScript(const Script& script) {
  std::vector<std::uint8_t> bytes;
  Sequence seq;
  seq.kind.push_back("menu opening");
  for (const auto& [key, kind] : script.keys) {
    bytes.insert(bytes.end(), key.begin(), key.end());
    seq.kind.push_back(kind);
  }
  RecordingConsole pc(bytes);
  auto magazine = std::make_unique<reader::Magazine>();
  reader::AttachScreen(magazine->kit, pc);
  reader::StartUp(*magazine);
  pc.Keep();  // the board before the menu
  bool quit = false;
  try {
    reader::RunMenu(*magazine, script.menu, quit);
  } catch (const platform::ProgramExit&) {
    std::fprintf(stderr, "menu %d: the keys ran out early\n", script.menu);
  }
  pc.Keep();  // the board after it
  reader::ShutDown(*magazine);
  seq.screens = std::move(pc.screens);
  seq.screens.resize(seq.kind.size() + 1);
  return seq;
}

int LinesOf(const reader::ContentsEntry& entry, const std::string& file) {
  int lines = 1;
  for (std::int32_t at = entry.range_start; at < entry.range_end && at < static_cast<std::int32_t>(file.size()); ++at) {
    const char c = file[static_cast<std::size_t>(at)];
    lines += c == '\r' || c == '\x0e';
  }
  return std::min(lines, 255);
}

std::vector<Sequence> ReaderSequences() {
  std::ifstream in(std::string(ZAVOVU_BIN_DIR) + "/ZAVOVU.EXE", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.empty() || ::chdir(ZAVOVU_BIN_DIR) != 0) {
    std::fprintf(stderr, "no data file in %s: build the reader first\n", ZAVOVU_BIN_DIR);
    std::exit(1);
  }
  auto bytes = [](pc::Key key) {
    const std::span<const std::uint8_t> view = pc::BytesOf(key).View();
    return std::vector<std::uint8_t>(view.begin(), view.end());
  };
  const std::vector<std::uint8_t> down = bytes(pc::Key::kDown), up = bytes(pc::Key::kUp),
                                  page_down = bytes(pc::Key::kPgDn), page_up = bytes(pc::Key::kPgUp),
                                  home = bytes(pc::Key::kHome), end = bytes(pc::Key::kEnd);
  std::vector<Sequence> sequences;
  for (const auto& entry : reader::kTableOfContents) {
    if (entry.action == reader::ItemAction::kQuit) continue;
    const bool text = entry.action == reader::ItemAction::kTextPage;
    auto to_item = [&](Script& s) {
      s.menu = entry.menu;
      for (int k = 1; k < entry.item; ++k) s.keys.push_back({down, "menu item lit"});
      s.keys.push_back({{pc::kKeyEnter}, text ? "text article opening" : "ANSI page opening"});
    };
    auto leave = [&](Script& s) {
      s.keys.push_back({{pc::kKeyEsc}, text ? "text article closing" : "ANSI page closing"});
      s.keys.push_back({{pc::kKeyEsc}, "menu closing"});
    };
    Script s;
    to_item(s);
    if (text) {
      // One line at a time to the last page and back; then by pages to
      // the last line and back; then End and Home.
      const int lines = LinesOf(entry, file);
      for (int k = 0; k < lines - 16; ++k) s.keys.push_back({down, "viewer: one line Down"});
      for (int k = 0; k < lines - 16; ++k) s.keys.push_back({up, "viewer: one line Up"});
      const int pages = (lines - 1 + 14) / 15;
      for (int k = 0; k < pages; ++k) s.keys.push_back({page_down, "viewer: PgDn"});
      for (int k = 0; k < pages; ++k) s.keys.push_back({page_up, "viewer: PgUp"});
      s.keys.push_back({end, "viewer: End"});
      s.keys.push_back({home, "viewer: Home"});
    }
    leave(s);
    sequences.push_back(RunScript(s));
  }
  return sequences;
}

// ---- the title board's own cases -------------------------------------------

Sequence BoardSequence(const Screen& board) {
  Sequence seq;
  Screen one = board;
  one[static_cast<std::size_t>((19 * kTextColumns + 39) * 2)] = 0x18;  // a shot on its way up
  one[static_cast<std::size_t>((19 * kTextColumns + 39) * 2 + 1)] = 0x0F;
  Screen twelve = board;
  std::vector<int> figures;
  for (int i = 0; i < kTextCells; ++i) {
    if (!pc::IsBlankGlyph(board[static_cast<std::size_t>(2 * i)])) figures.push_back(i);
  }
  for (int k = 0; k < 12 && !figures.empty(); ++k) {
    const auto i = static_cast<std::size_t>(figures[figures.size() * static_cast<std::size_t>(2 * k + 1) / 24]);
    twelve[2 * i] = ' ';
    twelve[2 * i + 1] = 0;
  }
  seq.screens = {board, one, board, twelve};
  seq.kind = {"board: one cell (a shot)", "board: one cell (a shot)", "board: twelve scattered cells"};
  return seq;
}

// ---- ncurses on a pipe ------------------------------------------------------

struct Curses {
  SCREEN* screen = nullptr;
  int read_fd = -1;
  FILE* out = nullptr;
  FILE* in = nullptr;
};

Curses& GetCurses() {
  static Curses curses = [] {
    Curses c;
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    c.read_fd = fds[0];
    c.out = ::fdopen(fds[1], "w");
    c.in = std::fopen("/dev/null", "r");
    std::setlocale(LC_ALL, "C.UTF-8");
    ::setenv("LINES", "25", 1);
    ::setenv("COLUMNS", "80", 1);
    c.screen = newterm("xterm-256color", c.out, c.in);
    if (!c.screen) std::abort();
    set_term(c.screen);
    start_color();
    constexpr short kAnsi[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 16; ++fg) {
        init_pair(static_cast<short>(1 + fg + 16 * bg), static_cast<short>(kAnsi[fg & 7] + (fg & 8)), kAnsi[bg]);
      }
    }
    curs_set(0);
    leaveok(stdscr, TRUE);
    idlok(stdscr, TRUE);
    return c;
  }();
  return curses;
}

std::size_t DrainCurses(Curses& c) {
  std::fflush(c.out);
  std::size_t total = 0;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(c.read_fd, buffer, sizeof buffer);
    if (n <= 0) break;
    total += static_cast<std::size_t>(n);
  }
  return total;
}

void DrawWithCurses(const Screen& s) {
  for (int i = 0; i < kTextCells; ++i) {
    const std::uint8_t ch = s[static_cast<std::size_t>(2 * i)];
    const std::uint8_t attr = s[static_cast<std::size_t>(2 * i + 1)];
    wchar_t text[2] = {static_cast<wchar_t>(ch == 0 ? U' ' : pc::Cp437ToUnicode(ch)), 0};
    cchar_t cell;
    const short pair = static_cast<short>(1 + (attr & 0x0F) + 16 * ((attr >> 4) & 7));
    setcchar(&cell, text, (attr & 0x80) ? A_BLINK : A_NORMAL, pair, nullptr);
    mvwadd_wch(stdscr, i / kTextColumns, i % kTextColumns, &cell);
  }
}

// ---- counting ---------------------------------------------------------------

struct Bytes {
  std::vector<std::size_t> ours, margins, console, plain, truecolor, curses;
  std::vector<double> ours_us, curses_us;  // processor time a step
};

struct Terminal {
  platform::ColorMode mode = platform::ColorMode::kAnsi16;
  bool scroll_rows = true;
  bool scroll_up_down = true;  // xterm-256color, as ncurses is told
  bool margins = false;        // left and right margins (DECLRMM)
};

platform::TerminalPresenter MakePresenter(const Terminal& t) {
  platform::TerminalPresenter presenter;
  presenter.color_mode = t.mode;
  presenter.scroll_rows = t.scroll_rows;
  presenter.scroll_up_down = t.scroll_up_down;
  presenter.left_right_margins = t.margins;
  return presenter;
}

std::vector<std::size_t> PresenterSteps(const Sequence& seq, const Terminal& t) {
  platform::TerminalPresenter presenter = MakePresenter(t);
  std::vector<std::size_t> steps;
  std::string out;
  platform::PresentText(presenter, seq.screens[0], out);
  for (std::size_t k = 1; k < seq.screens.size(); ++k) {
    out.clear();
    platform::PresentText(presenter, seq.screens[k], out);
    steps.push_back(out.size());
  }
  return steps;
}

std::vector<std::size_t> CursesSteps(const Sequence& seq) {
  Curses& c = GetCurses();
  DrawWithCurses(seq.screens[0]);
  clearok(stdscr, TRUE);
  wrefresh(stdscr);
  DrainCurses(c);
  std::vector<std::size_t> steps;
  for (std::size_t k = 1; k < seq.screens.size(); ++k) {
    DrawWithCurses(seq.screens[k]);
    wrefresh(stdscr);
    steps.push_back(DrainCurses(c));
  }
  return steps;
}

// ---- an independent terminal --------------------------------------------------

// libvterm, a terminal emulator library, fed every step's bytes: after each
// step its screen must look like the headless screen, cell by cell.
class Vterm {
 public:
  Vterm() : vt_(vterm_new(pc::kTextRows, pc::kTextColumns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    Feed("\x1b[?7l");
  }
  ~Vterm() { vterm_free(vt_); }
  Vterm(const Vterm&) = delete;
  Vterm& operator=(const Vterm&) = delete;

  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  // The cells that do not look as the screen says.
  int Mismatches(const Screen& want) const {
    int wrong = 0;
    for (int i = 0; i < kTextCells; ++i) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{i / kTextColumns, i % kTextColumns}, &cell);
      const std::uint8_t ch = want[static_cast<std::size_t>(2 * i)];
      const std::uint8_t attr = want[static_cast<std::size_t>(2 * i + 1)];
      bool same = PcColour(cell.bg) == pc::Background(attr);
      if (pc::IsBlankGlyph(ch)) {
        same = same && (cell.chars[0] == 0 || cell.chars[0] == U' ' || cell.chars[0] == 0xA0);
      } else {
        same = same && cell.chars[0] == pc::Cp437ToUnicode(ch) && PcColour(cell.fg) == pc::Foreground(attr) &&
               (cell.attrs.blink != 0) == pc::Blinks(attr);
      }
      wrong += !same;
    }
    return wrong;
  }

 private:
  // The PC colour of one of the 16 ANSI colours the presenter names; -1
  // for the terminal's default or any other.
  static int PcColour(const VTermColor& c) {
    if (!VTERM_COLOR_IS_INDEXED(&c) || c.indexed.idx > 15) return -1;
    return pc::kAnsiColourSwap[c.indexed.idx & 7] + (c.indexed.idx & 8);
  }
  VTerm* vt_;
  VTermScreen* screen_;
};

// Every sequence through the presenter into libvterm: the steps after
// which libvterm's screen differs from the headless one.
int StepsVtermShowsWrongly(const std::vector<Sequence>& sequences, const Terminal& t) {
  int wrong = 0;
  for (const Sequence& seq : sequences) {
    Vterm vterm;
    platform::TerminalPresenter presenter = MakePresenter(t);
    std::string out;
    for (const Screen& screen : seq.screens) {
      out.clear();
      platform::PresentText(presenter, screen, out);
      vterm.Feed(out);
      wrong += vterm.Mismatches(screen) > 0;
    }
  }
  return wrong;
}

// ---- processor time -----------------------------------------------------------

double ThreadCpuUs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Where the presenter's bytes go, as ncurses' go to its pipe: written and
// read back, so both pay for the same system calls.
struct OurPipe {
  int read_fd = -1;
  int write_fd = -1;
};

OurPipe& GetOurPipe() {
  static OurPipe p = [] {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    return OurPipe{fds[0], fds[1]};
  }();
  return p;
}

void SendOurs(const std::string& out) {
  OurPipe& p = GetOurPipe();
  for (std::size_t done = 0; done < out.size();) {
    const ssize_t n = ::write(p.write_fd, out.data() + done, out.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  char buffer[65536];
  while (::read(p.read_fd, buffer, sizeof buffer) > 0) {
  }
}

// Each step's processor time, the least of several rounds, the presenter's
// and ncurses' rounds taken in turn so that a busy moment of the machine
// falls on both alike.
constexpr int kRounds = 5;

void TimeSteps(const Sequence& seq, std::vector<double>& ours_us, std::vector<double>& curses_us) {
  const std::size_t steps = seq.screens.size() - 1;
  ours_us.assign(steps, 1e18);
  curses_us.assign(steps, 1e18);
  Curses& c = GetCurses();
  for (int round = 0; round < kRounds; ++round) {
    platform::TerminalPresenter presenter = MakePresenter(Terminal{});
    std::string out;
    platform::PresentText(presenter, seq.screens[0], out);
    SendOurs(out);
    for (std::size_t k = 0; k < steps; ++k) {
      const double start = ThreadCpuUs();
      out.clear();
      platform::PresentText(presenter, seq.screens[k + 1], out);
      SendOurs(out);
      ours_us[k] = std::min(ours_us[k], ThreadCpuUs() - start);
    }
    DrawWithCurses(seq.screens[0]);
    clearok(stdscr, TRUE);
    wrefresh(stdscr);
    DrainCurses(c);
    for (std::size_t k = 0; k < steps; ++k) {
      const double start = ThreadCpuUs();
      DrawWithCurses(seq.screens[k + 1]);
      wrefresh(stdscr);
      DrainCurses(c);
      curses_us[k] = std::min(curses_us[k], ThreadCpuUs() - start);
    }
  }
}

template <typename T>
std::string Stats(std::vector<T> v) {
  if (v.empty()) return "-";
  std::sort(v.begin(), v.end());
  auto show = [](T x) {
    if constexpr (std::is_floating_point_v<T>) {
      char text[32];
      std::snprintf(text, sizeof text, "%.0f", x);
      return std::string(text);
    } else {
      return std::to_string(x);
    }
  };
  return show(v.front()) + " / " + show(v[v.size() / 2]) + " / " + show(v.back());
}

template <typename T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? T{} : v[v.size() / 2];
}

// A step of each kind, for the timings.
std::map<std::string, std::pair<Screen, Screen>> g_examples;

void TimePresenter(benchmark::State& state, const std::string& kind) {
  const auto& [before, after] = g_examples.at(kind);
  platform::TerminalPresenter start;
  std::string out;
  platform::PresentText(start, before, out);
  for (auto _ : state) {
    platform::TerminalPresenter presenter = start;
    out.clear();
    platform::PresentText(presenter, after, out);
    benchmark::DoNotOptimize(out.data());
  }
}

void TimeCurses(benchmark::State& state, const std::string& kind) {
  const auto& [before, after] = g_examples.at(kind);
  Curses& c = GetCurses();
  for (auto _ : state) {
    state.PauseTiming();
    DrawWithCurses(before);
    wrefresh(stdscr);
    DrainCurses(c);
    state.ResumeTiming();
    DrawWithCurses(after);
    wrefresh(stdscr);
    DrainCurses(c);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Sequence> sequences = ReaderSequences();
  sequences.push_back(BoardSequence(sequences.front().screens.front()));
  std::vector<std::string> order;
  std::map<std::string, Bytes> cases;
  // The board painted whole on a fresh terminal, as the first present is.
  {
    const Screen& board = sequences.front().screens.front();
    Bytes& b = cases["board: painted whole"];
    order.push_back("board: painted whole");
    Curses& c = GetCurses();
    double ours_us = 1e18, curses_us = 1e18;
    for (int round = 0; round < kRounds; ++round) {
      platform::TerminalPresenter presenter;
      std::string out;
      double start = ThreadCpuUs();
      platform::PresentText(presenter, board, out);
      SendOurs(out);
      ours_us = std::min(ours_us, ThreadCpuUs() - start);
      if (round == 0) {
        for (auto* column : {&b.ours, &b.margins, &b.console, &b.plain}) column->push_back(out.size());
      }
      start = ThreadCpuUs();
      clearok(stdscr, TRUE);
      DrawWithCurses(board);
      wrefresh(stdscr);
      const std::size_t sent = DrainCurses(c);
      curses_us = std::min(curses_us, ThreadCpuUs() - start);
      if (round == 0) b.curses.push_back(sent);
    }
    b.ours_us.push_back(ours_us);
    b.curses_us.push_back(curses_us);
    platform::TerminalPresenter truecolor;
    truecolor.color_mode = platform::ColorMode::kTrueColor;
    std::string out;
    platform::PresentText(truecolor, board, out);
    b.truecolor.push_back(out.size());
  }
  for (const Sequence& seq : sequences) {
    const auto ours = PresenterSteps(seq, Terminal{});
    const auto margins = PresenterSteps(seq, Terminal{.margins = true});
    const auto console = PresenterSteps(seq, Terminal{.scroll_up_down = false});
    const auto plain = PresenterSteps(seq, Terminal{.scroll_rows = false});
    const auto truecolor = PresenterSteps(seq, Terminal{.mode = platform::ColorMode::kTrueColor});
    const auto curses = CursesSteps(seq);
    std::vector<double> ours_us, curses_us;
    TimeSteps(seq, ours_us, curses_us);
    for (std::size_t k = 0; k < ours.size(); ++k) {
      const std::string& kind = seq.kind[k];
      if (!cases.count(kind)) order.push_back(kind);
      Bytes& b = cases[kind];
      b.ours.push_back(ours[k]);
      b.margins.push_back(margins[k]);
      b.console.push_back(console[k]);
      b.plain.push_back(plain[k]);
      b.truecolor.push_back(truecolor[k]);
      b.curses.push_back(curses[k]);
      b.ours_us.push_back(ours_us[k]);
      b.curses_us.push_back(curses_us[k]);
      if (!g_examples.count(kind) || (kind.find("Down") != std::string::npos && b.ours.size() == 5)) {
        g_examples[kind] = {seq.screens[k], seq.screens[k + 1]};
      }
    }
  }
  std::printf("Bytes a step, min / median / max (16 colours unless named; ncurses on xterm-256color)\n\n");
  std::printf(
      "| update | steps | ours | ncurses | steps over ncurses | ours, with margins (DECLRMM) | steps over ncurses "
      "| ours, no SU/SD (Linux console) | steps over ncurses | ours, no row shifts | ours, 24-bit |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
  auto over = [](const std::vector<std::size_t>& a, const std::vector<std::size_t>& b) {
    int n = 0;
    for (std::size_t k = 0; k < a.size(); ++k) n += a[k] > b[k];
    return n;
  };
  for (const std::string& kind : order) {
    const Bytes& b = cases[kind];
    std::printf("| %s | %zu | %s | %s | %d | %s | %d | %s | %d | %s | %s |\n", kind.c_str(), b.ours.size(),
                Stats(b.ours).c_str(), Stats(b.curses).c_str(), over(b.ours, b.curses), Stats(b.margins).c_str(),
                over(b.margins, b.curses), Stats(b.console).c_str(), over(b.console, b.curses), Stats(b.plain).c_str(),
                Stats(b.truecolor).c_str());
  }
  std::printf(
      "\nmedian one-line step: Down %zu with margins, %zu without (ncurses %zu); Up %zu with margins, %zu without "
      "(ncurses %zu)\n",
      Median(cases["viewer: one line Down"].margins), Median(cases["viewer: one line Down"].ours),
      Median(cases["viewer: one line Down"].curses), Median(cases["viewer: one line Up"].margins),
      Median(cases["viewer: one line Up"].ours), Median(cases["viewer: one line Up"].curses));
  std::printf("\nlibvterm fed every step: %d steps shown wrongly without margins, %d with margins, %d without SU/SD\n",
              StepsVtermShowsWrongly(sequences, Terminal{}),
              StepsVtermShowsWrongly(sequences, Terminal{.margins = true}),
              StepsVtermShowsWrongly(sequences, Terminal{.scroll_up_down = false}));
  std::printf(
      "\nProcessor time a step in microseconds, min / median / max over the steps, each step the least of %d "
      "rounds taken in turn with ncurses's (both write to a pipe and read it back)\n\n",
      kRounds);
  std::printf("| update | steps | ours | ncurses | ours / ncurses, medians |\n|---|---|---|---|---|\n");
  for (const std::string& kind : order) {
    const Bytes& b = cases[kind];
    std::printf("| %s | %zu | %s | %s | %.2f |\n", kind.c_str(), b.ours_us.size(), Stats(b.ours_us).c_str(),
                Stats(b.curses_us).c_str(), Median(b.ours_us) / Median(b.curses_us));
  }
  std::printf("\n");
  std::fflush(stdout);
  for (const std::string& kind :
       {std::string("viewer: one line Down"), std::string("viewer: PgDn"), std::string("text article opening")}) {
    benchmark::RegisterBenchmark(("ours/" + kind).c_str(), TimePresenter, kind);
    benchmark::RegisterBenchmark(("ncurses/" + kind).c_str(), TimeCurses, kind);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  endwin();
  return 0;
}
