// The reader on a terminal that does not decode UTF-8, played by the test
// on a pseudo-terminal: it answers the cursor position probe as such a
// terminal does (the two bytes of é took two columns) and keeps every byte
// the program writes. Past the probe not one byte of 80h or above may
// come, whatever the screen shows: to an 8-bit terminal 80h-9Fh are controls.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>

#include <functional>
#include <string>

#include "tests/fault_matrix_fixture.h"
#include "tests/terminal_model.h"

namespace faultmatrix {
namespace {

class EightBitTerminal {
 public:
  explicit EightBitTerminal(const RunDir& dir) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 32;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (::chdir(dir.path().c_str()) != 0) ::_exit(120);
      ::setenv("PC_DISPLAY", "terminal", 1);
      ::setenv("TERM", "vt220", 1);
      ::setenv("LC_ALL", "C", 1);
      ::unsetenv("COLORTERM");
      ::execl(kReader.c_str(), "reader", static_cast<char*>(nullptr));
      ::_exit(122);
    }
    model_ = platform::MakeTerminalModel(80, 32);
    model_.eight_bit = true;
  }
  ~EightBitTerminal() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }

  void Type(const std::string& keys) { [[maybe_unused]] const ssize_t n = ::write(master_, keys.data(), keys.size()); }

  // Reads what the program writes, answering the probe, until the model's
  // screen satisfies done or the limit passes.
  bool WaitFor(const std::function<bool(const platform::TerminalModel&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    while (!done(model_)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd in = {master_, POLLIN, 0};
      if (::poll(&in, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;  // the program has gone
      const std::string got(buffer, static_cast<std::size_t>(n));
      written_ += got;
      if (!probe_answered_ && written_.find("\x1b[6n") != std::string::npos) {
        Type("\x1b[1;3R");
        probe_answered_ = true;
      }
      platform::FeedTerminalModel(model_, got);
    }
    return true;
  }

  std::optional<int> WaitForExit() {
    WaitFor([](const platform::TerminalModel&) { return false; });  // reads until the end
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return std::nullopt;
    exited_ = true;
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
  }

  const std::string& written() const { return written_; }
  const platform::TerminalModel& model() const { return model_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  bool probe_answered_ = false;
  std::string written_;
  platform::TerminalModel model_;
};

bool ModelShows(const platform::TerminalModel& model, const std::string& text) {
  for (int row = 0; row < model.rows; ++row) {
    std::string line;
    for (int column = 0; column < model.columns; ++column) {
      const char32_t ch = model.At(row, column).ch;
      line += ch < 0x80 ? static_cast<char>(ch) : '.';
    }
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(FaultMatrixEightBit, TheMagazineOnATerminalWithoutUtf8SendsNoByteAbove7Fh) {
  RunDir dir;
  dir.Provide(DataFileKind::kWhole);
  EightBitTerminal terminal(dir);
  const std::string nosh(reader::FindContentsEntry(3, 4)->title);
  ASSERT_TRUE(terminal.WaitFor([](const auto& m) { return ModelShows(m, "ARTICLES"); })) << terminal.written().size();
  // A shot into ARTICLES opens its menu; the fourth item is a text article
  // in the framed viewer (═ ╛ ╝ ├ are all in its frame).
  terminal.Type("\x1b[C\r");
  ASSERT_TRUE(terminal.WaitFor([&](const auto& m) { return ModelShows(m, nosh.substr(0, 12)); }));
  terminal.Type("\x1b[B\x1b[B\x1b[B\r");
  ASSERT_TRUE(terminal.WaitFor([](const auto& m) {
    // The viewer's frame, drawn in the special graphics set.
    for (int column = 0; column < m.columns; ++column) {
      if (m.At(1, column).ch == U'─' || m.At(2, column).ch == U'─') return true;
    }
    return false;
  }));
  terminal.Type("\x03");  // Ctrl-C ends the viewer
  EXPECT_EQ(terminal.WaitForExit(), 255);

  // Only the probe's own é (C3 A9, no C1 byte in it) is above 7Fh.
  std::string written = terminal.written();
  const std::size_t probe = written.find("\xc3\xa9\x1b[6n");
  ASSERT_NE(probe, std::string::npos);
  written.erase(probe, 2);
  for (std::size_t at = 0; at < written.size(); ++at) {
    ASSERT_LT(static_cast<unsigned char>(written[at]), 0x80) << "at byte " << at << " of " << written.size();
  }
  EXPECT_NE(written.find("\x1b(0"), std::string::npos) << "no line drawing";
  for (const std::string& problem : terminal.model().problems) {
    EXPECT_EQ(problem.find("C1"), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace faultmatrix
