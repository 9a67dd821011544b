// The reader on a terminal played by the test on a pseudo-terminal: it
// answers the cursor position probe at once, only after the first frame
// (long after any wait the program might make for it), or never, as a
// terminal that decodes UTF-8 does (é took one column) or as one that does
// not (it took two), and keeps every byte the program writes. Until an
// answer shows UTF-8, not one byte of 80h or above may come past the probe,
// whatever the screen shows: to an 8-bit terminal 80h-9Fh are controls.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>

#include <functional>
#include <string>

#include "tests/fault_matrix_fixture.h"
#include "tests/terminal_model.h"

namespace faultmatrix {
namespace {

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

enum class Answer { kAtOnce, kAfterTheFirstFrame, kNever };

class AnsweringTerminal {
 public:
  AnsweringTerminal(const RunDir& dir, Answer answer, bool utf8) : answer_(answer), utf8_(utf8) {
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
    model_.eight_bit = !utf8;
  }
  ~AnsweringTerminal() {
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
      platform::FeedTerminalModel(model_, got);
      const bool asked = written_.find("\x1b[6n") != std::string::npos;
      if (!answered_at_ && asked &&
          (answer_ == Answer::kAtOnce || (answer_ == Answer::kAfterTheFirstFrame && ModelShows(model_, "ARTICLES")))) {
        Type(utf8_ ? "\x1b[1;2R" : "\x1b[1;3R");
        answered_at_ = written_.size();
      }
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
  std::optional<std::size_t> answered_at() const { return answered_at_; }
  const platform::TerminalModel& model() const { return model_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  Answer answer_;
  bool utf8_;
  std::optional<std::size_t> answered_at_;  // the bytes written before the answer
  std::string written_;
  platform::TerminalModel model_;
};

// Walks the magazine to a text article in the framed viewer and ends it
// with Ctrl-C.
void ReadAnArticle(AnsweringTerminal& terminal) {
  const std::string nosh(reader::FindContentsEntry(3, 4)->title);
  ASSERT_TRUE(terminal.WaitFor([](const auto& m) { return ModelShows(m, "ARTICLES"); })) << terminal.written().size();
  // A shot into ARTICLES opens its menu; the fourth item is a text article
  // in the framed viewer (═ ╛ ╝ ├ are all in its frame).
  terminal.Type("\x1b[C\r");
  ASSERT_TRUE(terminal.WaitFor([&](const auto& m) { return ModelShows(m, nosh.substr(0, 12)); }));
  terminal.Type("\x1b[B\x1b[B\x1b[B\r");
  ASSERT_TRUE(terminal.WaitFor([](const auto& m) {
    // The viewer's frame, drawn as lines.
    for (int column = 0; column < m.columns; ++column) {
      if (m.At(1, column).ch == U'─' || m.At(2, column).ch == U'─' || m.At(1, column).ch == U'═' ||
          m.At(2, column).ch == U'═')
        return true;
    }
    return false;
  }));
  terminal.Type("\x03");  // Ctrl-C ends the viewer
  EXPECT_EQ(terminal.WaitForExit(), 255);
}

// The first byte of 80h or above in written from at on, but for the
// probe's own é (C3 A9, no C1 byte in it).
std::optional<std::size_t> FirstHighByte(std::string written, std::size_t from, std::size_t to) {
  const std::size_t probe = written.find("\xc3\xa9\x1b[6n");
  if (probe == std::string::npos) return 0;
  written.replace(probe, 2, "  ");
  for (std::size_t at = from; at < to && at < written.size(); ++at) {
    if (static_cast<unsigned char>(written[at]) >= 0x80) return at;
  }
  return std::nullopt;
}

TEST(FaultMatrixEightBit, NoByteAbove7FhGoesOutUntilTheTerminalShowsItDecodesUtf8) {
  struct Case {
    const char* name;
    Answer answer;
    bool utf8;  // the terminal decodes UTF-8, and answers so
  };
  const Case cases[] = {
      {"8-bit, answering at once", Answer::kAtOnce, false},
      {"8-bit, answering late", Answer::kAfterTheFirstFrame, false},
      {"8-bit, never answering", Answer::kNever, false},
      {"UTF-8, never answering", Answer::kNever, true},
      {"UTF-8, answering late", Answer::kAfterTheFirstFrame, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunDir dir;
    dir.Provide(DataFileKind::kWhole);
    AnsweringTerminal terminal(dir, c.answer, c.utf8);
    ReadAnArticle(terminal);
    const std::string& written = terminal.written();
    // Seven bits up to a UTF-8 answer, or to the end.
    const std::size_t seven_bit_until = c.utf8 && terminal.answered_at() ? *terminal.answered_at() : written.size();
    EXPECT_EQ(FirstHighByte(written, 0, seven_bit_until), std::nullopt) << c.name << ", of " << written.size();
    EXPECT_NE(written.find("\x1b(0"), std::string::npos) << c.name << ": no line drawing";
    for (const std::string& problem : terminal.model().problems) {
      EXPECT_EQ(problem.find("C1"), std::string::npos) << c.name << ": " << problem;
    }
    if (c.utf8 && terminal.answered_at()) {
      // The answer repaints the whole screen, in UTF-8 from then on.
      const std::string after = written.substr(*terminal.answered_at());
      EXPECT_NE(after.find("\x1b[2J"), std::string::npos) << c.name << ": no repaint";
      EXPECT_NE(FirstHighByte(written, seven_bit_until, written.size()), std::nullopt) << c.name << ": no UTF-8";
    }
  }
}

}  // namespace
}  // namespace faultmatrix
