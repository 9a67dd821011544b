// Bytes the terminal presenter sends for the magazine's typical updates,
// side by side with ncurses sending the same updates to a pipe as
// TERM=xterm-256color. The counter "bytes" is what reaches the terminal
// for one update; "cells" is how many cells the update changed.
//
//   FullPaint      the title board, painted on a fresh terminal
//   OneCell        one cell of the board changes (a shot moving up)
//   TwelveCells    twelve scattered cells change (a demolition step)
//   ViewerPage     the text viewer's window, rows 4-19 and columns 7-73,
//                  turns to the next page of an article (paragraphs set
//                  apart by blank lines)
//   ViewerDensePage  the same with every line of both pages full of text:
//                  nearly every cell is a character that must be sent, so
//                  both programs are close to the bytes of the text itself
//
// "Ansi16" is the 16-colour SGR mode, the one comparable with ncurses on
// xterm-256color (both send 30-37/90-97 and 40-47). "TrueColor" is the
// 24-bit mode used when COLORTERM says so; its colour changes are longer.
// The title board is read from its art source; without it, a synthetic
// board of similar density is used and the run says so.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <ncursesw/curses.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/attribute.h"
#include "pc/cp437.h"
#include "platform/terminal/terminal_presenter.h"
#include "tools/art_source.h"

#ifndef ZAVOVU_SOURCE_DIR
#define ZAVOVU_SOURCE_DIR "."
#endif

namespace {

using pc::kTextBytes;
using pc::kTextColumns;
using pc::kTextRows;
using Screen = std::array<std::uint8_t, kTextBytes>;

constexpr std::uint8_t kViewerTextAttr = 0x70;  // black on light grey
constexpr int kViewerTop = 4;                   // 1-based rows 4-19
constexpr int kViewerLeft = 7;                  // 1-based columns 7-73
constexpr int kViewerRows = 16;
constexpr int kViewerColumns = 67;

void SetCell(Screen& s, int row, int column, std::uint8_t ch, std::uint8_t attr) {
  const auto i = static_cast<std::size_t>(((row - 1) * kTextColumns + (column - 1)) * 2);
  s[i] = ch;
  s[i + 1] = attr;
}

// Applies art over a screen cleared to blanks in attribute 0, then blacks
// out blanks on black, as the magazine does at start-up.
Screen ScreenFromArt(const tools::Art& art) {
  Screen s{};
  for (int i = 0; i < pc::kTextCells; ++i) s[static_cast<std::size_t>(2 * i)] = ' ';
  for (int r = 1; r <= kTextRows; ++r) {
    for (int c = 1; c <= kTextColumns; ++c) {
      const tools::ArtCell& cell = art.at(r, c);
      if (cell.drawn) SetCell(s, r, c, cell.ch, cell.attr);
    }
  }
  for (int i = 0; i < pc::kTextCells; ++i) {
    const auto at = static_cast<std::size_t>(2 * i);
    if (s[at] == ' ' && (s[at + 1] & 0x70) == 0) s[at + 1] = 0;
  }
  return s;
}

// About the title board's density: rows of figures in a few colours with
// gaps, a masthead, labels, and black elsewhere.
Screen SyntheticBoard() {
  Screen s{};
  for (int i = 0; i < pc::kTextCells; ++i) s[static_cast<std::size_t>(2 * i)] = ' ';
  const std::uint8_t figures[] = {0xDC, 0xDB, 0xDF, 0xC4, 0xFE};
  const std::uint8_t colours[] = {0x0E, 0x0C, 0x0D, 0x09, 0x0B, 0x06};
  for (int r = 1; r <= 18; ++r) {
    for (int c = 6; c <= 72; ++c) {
      if ((c / 4 + r) % 3 == 0) continue;
      SetCell(s, r, c, figures[(r + c) % 5], colours[(r / 3) % 6]);
    }
  }
  for (int c = 5; c <= 76; ++c) SetCell(s, 21, c, c % 9 < 6 ? 'M' : ' ', 0x1A);
  return s;
}

struct Workload {
  bool synthetic_board = false;
  Screen board{};
  Screen board_one{};
  Screen board_twelve{};
  Screen page_one{};
  Screen page_two{};
  Screen dense_one{};
  Screen dense_two{};
};

// Our own prose, wrapped to the viewer's width, for two pages of text.
// "|" ends a paragraph; paragraphs are set apart by a blank line, as the
// magazine's articles are. dense: no paragraph breaks, every line full.
std::vector<std::string> ArticleLines(bool dense) {
  const std::string text =
      "The editors wish to apologise for last month's cover disk, which "
      "contained nothing but a very small picture of a teapot. We have been "
      "assured by the duplication plant that the teapot was not intentional "
      "and that the machine responsible has been spoken to firmly. Readers "
      "who enjoyed the teapot may keep it. Readers who did not may send it "
      "back, and we will replace it with a slightly larger teapot.| "
      "Elsewhere in this issue you will find the long-awaited review of the "
      "Wobblemax 9000 joystick, which our reviewer describes as sturdy, "
      "round, and in every respect a joystick. He used it for three weeks "
      "and reports no injuries, although the cat has refused to enter the "
      "room since.| Our games column visits the sprawling caves of the "
      "Murkhollow adventure, where the authors have hidden a lamp behind "
      "every third rock and a troll behind every fourth, which makes the "
      "twelfth rock quite exciting.| Finally, the letters page returns after "
      "a short break in which the postman and the editor were not on "
      "speaking terms. We are pleased to report that they have made up, "
      "and that the postman now has his own column, starting on page nine. "
      "It is mostly about dogs. We think you will like it. Remember that "
      "the deadline for the reader art contest is the last day of the "
      "month, and that entries drawn entirely in the letter X will again "
      "be judged in a category of their own.| Last year that category was "
      "won by a portrait of a lighthouse made of four thousand letters X, "
      "which the judges found moving and the printer found exhausting.| "
      "Our hardware corner this month takes apart a second-hand modem to "
      "find out where the noises come from. The answer, it turns out, is "
      "a small speaker, but the journey there was educational and only "
      "one screw remains unaccounted for. If you find it, please let us "
      "know.| Next month we hope to bring you the results of our survey of "
      "what readers keep on their desks. So far the most popular answer "
      "is a mug, followed closely by a second mug, and then by a plant "
      "that has seen better days. One reader keeps a small brass bell, "
      "which he rings whenever a program compiles without errors. He "
      "tells us that he has rung it twice. We salute his patience and "
      "his neighbours' tolerance in equal measure.| As always, the "
      "magazine is put together by volunteers who should probably be "
      "doing their homework, and any resemblance between the contents of "
      "this issue and actual facts is a happy accident that we will try "
      "hard not to repeat. Until next time, keep your disks dry, your "
      "cables tidy and your teapots at a sensible size.";
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    const bool paragraph_end = !word.empty() && word.back() == '|';
    if (paragraph_end) word.pop_back();
    if (!line.empty() && line.size() + 1 + word.size() > static_cast<std::size_t>(kViewerColumns)) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    if (paragraph_end && !dense) {
      lines.push_back(line);
      lines.emplace_back();
      line.clear();
    }
    pos = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

Screen ViewerPage(const Screen& base, const std::vector<std::string>& lines, std::size_t first) {
  Screen s = base;
  for (int r = 0; r < kViewerRows; ++r) {
    const std::size_t index = first + static_cast<std::size_t>(r);
    const std::string line = index < lines.size() ? lines[index] : "";
    for (int c = 0; c < kViewerColumns; ++c) {
      const auto ch = static_cast<std::uint8_t>(
          static_cast<std::size_t>(c) < line.size() ? line[static_cast<std::size_t>(c)] : ' ');
      SetCell(s, kViewerTop + r, kViewerLeft + c, ch, kViewerTextAttr);
    }
  }
  return s;
}

const Workload& GetWorkload() {
  static const Workload workload = [] {
    Workload w;
    std::string error;
    auto art = tools::LoadArtFile(ZAVOVU_SOURCE_DIR "/content/title_screen.art", &error);
    if (art) {
      w.board = ScreenFromArt(*art);
    } else {
      w.synthetic_board = true;
      w.board = SyntheticBoard();
      std::fprintf(stderr, "title board art not found (%s): using a synthetic board\n", error.c_str());
    }
    w.board_one = w.board;
    SetCell(w.board_one, 20, 40, 0x18, 0x0F);  // a shot on its way up
    w.board_twelve = w.board;
    // Twelve figure cells spread over the board knocked out, as
    // demolitions leave them.
    std::vector<int> figures;
    for (int i = 0; i < pc::kTextCells; ++i) {
      if (!pc::IsBlankGlyph(w.board[static_cast<std::size_t>(2 * i)])) figures.push_back(i);
    }
    for (int k = 0; k < 12 && !figures.empty(); ++k) {
      const int i = figures[figures.size() * static_cast<std::size_t>(2 * k + 1) / 24];
      SetCell(w.board_twelve, i / kTextColumns + 1, i % kTextColumns + 1, ' ', 0x00);
    }
    Screen viewer = w.board;
    auto frame = tools::LoadArtFile(ZAVOVU_SOURCE_DIR "/content/viewer_frame.art", &error);
    if (frame) {
      for (int r = 1; r <= kTextRows; ++r)
        for (int c = 1; c <= kTextColumns; ++c)
          if (frame->at(r, c).drawn) SetCell(viewer, r, c, frame->at(r, c).ch, frame->at(r, c).attr);
    }
    const auto lines = ArticleLines(false);
    w.page_one = ViewerPage(viewer, lines, 0);
    w.page_two = ViewerPage(viewer, lines, kViewerRows);
    const auto dense = ArticleLines(true);
    w.dense_one = ViewerPage(viewer, dense, 0);
    w.dense_two = ViewerPage(viewer, dense, kViewerRows);
    return w;
  }();
  return workload;
}

int ChangedCells(const Screen& a, const Screen& b) {
  int n = 0;
  for (int i = 0; i < pc::kTextCells; ++i) {
    const auto at = static_cast<std::size_t>(2 * i);
    if (a[at] != b[at] || a[at + 1] != b[at + 1]) ++n;
  }
  return n;
}

// ---- the presenter -------------------------------------------------------

std::size_t PresenterBytes(platform::ColorMode mode, const Screen* before, const Screen& after) {
  platform::TerminalPresenter presenter;
  presenter.color_mode = mode;
  std::string out;
  if (before) {
    platform::PresentText(presenter, *before, out);
    out.clear();
  }
  platform::PresentText(presenter, after, out);
  return out.size();
}

void RunPresenter(benchmark::State& state, platform::ColorMode mode, const Screen* before, const Screen& after) {
  platform::TerminalPresenter start;
  start.color_mode = mode;
  std::string out;
  if (before) platform::PresentText(start, *before, out);
  for (auto _ : state) {
    platform::TerminalPresenter presenter = start;
    out.clear();
    platform::PresentText(presenter, after, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(PresenterBytes(mode, before, after));
  state.counters["cells"] = static_cast<double>(before ? ChangedCells(*before, after) : pc::kTextCells);
}

// ---- ncurses on a pipe ---------------------------------------------------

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
  for (int i = 0; i < pc::kTextCells; ++i) {
    const std::uint8_t ch = s[static_cast<std::size_t>(2 * i)];
    const std::uint8_t attr = s[static_cast<std::size_t>(2 * i + 1)];
    wchar_t text[2] = {static_cast<wchar_t>(ch == 0 ? U' ' : pc::Cp437ToUnicode(ch)), 0};
    cchar_t cell;
    const short pair = static_cast<short>(1 + (attr & 0x0F) + 16 * ((attr >> 4) & 7));
    setcchar(&cell, text, (attr & 0x80) ? A_BLINK : A_NORMAL, pair, nullptr);
    mvwadd_wch(stdscr, i / kTextColumns, i % kTextColumns, &cell);
  }
}

// One update through ncurses: the screen before is made current first
// (not counted), then the update is drawn and refreshed.
std::size_t CursesUpdate(const Screen* before, const Screen& after) {
  Curses& c = GetCurses();
  if (before) {
    DrawWithCurses(*before);
    clearok(stdscr, TRUE);
    wrefresh(stdscr);
  } else {
    // A fresh terminal: everything is painted from a cleared screen.
    clearok(stdscr, TRUE);
  }
  DrainCurses(c);
  DrawWithCurses(after);
  wrefresh(stdscr);
  return DrainCurses(c);
}

void RunCurses(benchmark::State& state, const Screen* before, const Screen& after) {
  std::size_t bytes = 0;
  for (auto _ : state) bytes = CursesUpdate(before, after);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["cells"] = static_cast<double>(before ? ChangedCells(*before, after) : pc::kTextCells);
}

// ---- the cases -----------------------------------------------------------

void Label(benchmark::State& state) {
  if (GetWorkload().synthetic_board) state.SetLabel("synthetic board");
}

#define ZAVOVU_CASE(Name, before, after)                                 \
  void Ansi16_##Name(benchmark::State& state) {                          \
    Label(state);                                                        \
    RunPresenter(state, platform::ColorMode::kAnsi16, before, after);    \
  }                                                                      \
  void TrueColor_##Name(benchmark::State& state) {                       \
    Label(state);                                                        \
    RunPresenter(state, platform::ColorMode::kTrueColor, before, after); \
  }                                                                      \
  void Ncurses_##Name(benchmark::State& state) {                         \
    Label(state);                                                        \
    RunCurses(state, before, after);                                     \
  }                                                                      \
  BENCHMARK(Ansi16_##Name);                                              \
  BENCHMARK(Ncurses_##Name);                                             \
  BENCHMARK(TrueColor_##Name);

ZAVOVU_CASE(FullPaint, nullptr, GetWorkload().board)
ZAVOVU_CASE(OneCell, &GetWorkload().board, GetWorkload().board_one)
ZAVOVU_CASE(TwelveCells, &GetWorkload().board, GetWorkload().board_twelve)
ZAVOVU_CASE(ViewerPage, &GetWorkload().page_one, GetWorkload().page_two)
ZAVOVU_CASE(ViewerDensePage, &GetWorkload().dense_one, GetWorkload().dense_two)

}  // namespace

BENCHMARK_MAIN();
