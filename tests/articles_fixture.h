// A magazine on a headless PC with a small data file of the test's own
// bytes, for the page shows and the data file reads.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_console.h"
#include "platform/program_exit.h"
#include "reader/magazine.h"

namespace reader {

struct ArticleFixture {
  std::string path;
  platform::HeadlessConsole pc;
  std::unique_ptr<Magazine> magazine = std::make_unique<Magazine>();

  explicit ArticleFixture(const std::string& bytes, std::vector<std::uint8_t> keys = {}) : pc(std::move(keys)) {
    char name[] = "/tmp/zavovu-articles-XXXXXX";
    const int fd = ::mkstemp(name);
    EXPECT_GE(fd, 0);
    path = name;
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    magazine->file.Handle = ::open(path.c_str(), O_RDONLY);
    AttachScreen(magazine->kit, pc);
  }
  ~ArticleFixture() {
    if (magazine->file.Handle >= 0) ::close(magazine->file.Handle);
    ::unlink(path.c_str());
  }
  ArticleFixture(const ArticleFixture&) = delete;
  ArticleFixture& operator=(const ArticleFixture&) = delete;

  Magazine& m() { return *magazine; }
  void SetRange(std::int32_t start, std::int32_t end) { magazine->range = {start, end}; }
};

// The exit code a call ends the program with, or -1 when it returns.
inline int ExitCodeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  }
  return -1;
}

// Runs a page show whose keys run out while it waits: the headless PC then
// ends the program with 255, leaving the screen as the page had drawn it.
inline void RunUntilKeysRunOut(const std::function<void()>& call) { EXPECT_EQ(ExitCodeOf(call), 255); }

inline bool SameCells(const TextScreen& a, const TextScreen& b) {
  for (int i = 0; i < kScreenCells; ++i) {
    if (a[i].Char != b[i].Char || a[i].Attr != b[i].Attr) return false;
  }
  return true;
}

inline std::string RowText(const TextScreen& screen, int row, int first_col, int last_col) {
  std::string text;
  for (int col = first_col; col <= last_col; ++col) text += static_cast<char>(CellAt(screen, row, col)->Char);
  return text;
}

}  // namespace reader
