// The magazine on a pseudo-terminal of the test's own, every byte it
// writes kept: the plain line mode (--text, and a dumb terminal) as a
// screen reader gets it, typed choices and all, and --steady, after which
// no blink attribute reaches the terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "reader/table_of_contents.h"

namespace {

const std::string kBin = ZAVOVU_BIN_DIR;
// Generous, for a loaded machine; every wait ends as soon as its event comes.
constexpr std::chrono::seconds kPatience{60};

class PtyRun {
 public:
  PtyRun(const std::vector<std::string>& args, const std::map<std::string, std::string>& environment) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 30;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (::chdir(kBin.c_str()) != 0) ::_exit(120);
      ::unsetenv("PC_DISPLAY");
      ::unsetenv("COLORTERM");
      for (const auto& [key, value] : environment) ::setenv(key.c_str(), value.c_str(), 1);
      std::vector<std::string> words{"reader"};
      words.insert(words.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      ::execv((kBin + "/reader").c_str(), argv.data());
      ::_exit(127);
    }
  }
  ~PtyRun() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  void Type(const std::string& keys) { [[maybe_unused]] const ssize_t n = ::write(master_, keys.data(), keys.size()); }

  // Reads until what was written since from holds text; answers the
  // terminal's cursor position probe as a UTF-8 terminal does.
  bool WaitFor(const std::string& text, std::size_t from = 0) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (written_.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !ReadSome()) return false;
    }
    return true;
  }

  std::optional<int> WaitForExit() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline && ReadSome()) {
    }
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return std::nullopt;
    exited_ = true;
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
  }

  const std::string& written() const { return written_; }

 private:
  // False once the program has gone.
  bool ReadSome() {
    pollfd in = {master_, POLLIN, 0};
    if (::poll(&in, 1, 100) <= 0) return true;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    written_.append(buffer, static_cast<std::size_t>(n));
    if (!probe_answered_ && written_.find("\x1b[6n") != std::string::npos) {
      Type("\x1b[1;2R");
      probe_answered_ = true;
    }
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  bool probe_answered_ = false;
  std::string written_;
};

// The first byte that is not printable text or a line end (the terminal
// turns each line feed into CR LF, and echoes what is typed).
std::string FirstControl(const std::string& text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if ((byte < 0x20 && byte != '\r' && byte != '\n') || byte == 0x7F) {
      return "byte " + std::to_string(byte) + " at " + std::to_string(at) + " after \"" +
             text.substr(at > 40 ? at - 40 : 0, at > 40 ? 40 : at) + "\"";
    }
  }
  return "";
}

const std::string kPrompt = "Article (l list, q quit): ";

// An item's line of the list, as the table of contents titles it.
std::string ListLine(int menu, int item, const char* kind) {
  return std::to_string(menu) + "." + std::to_string(item) + "  " + kind + "  " +
         std::string(reader::FindContentsEntry(menu, item)->title);
}

TEST(ReadingModesPty, TextModeListsPromptsPrintsTheChoiceAndEndsOnQ) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> environment;
    const char* first_line;
  };
  const Case cases[] = {
      {"--text", {"--text"}, {{"TERM", "xterm-256color"}}, "ZAVOVU, read as plain lines."},
      {"TERM=dumb", {}, {{"TERM", "dumb"}}, "reader: TERM is dumb, so the magazine is read in plain lines"},
  };
  for (const Case& c : cases) {
    PtyRun run(c.args, c.environment);
    ASSERT_TRUE(run.WaitFor(ListLine(5, 3, "page") + "\r\n\r\n" + kPrompt)) << c.name << ":\n" << run.written();
    EXPECT_EQ(run.written().rfind(c.first_line, 0), 0u) << c.name << ":\n" << run.written();
    EXPECT_NE(run.written().find(ListLine(1, 1, "text") + "\r\n"), std::string::npos) << c.name;
    std::size_t mark = run.written().size();
    run.Type("1.3\r");
    ASSERT_TRUE(run.WaitFor("End of 1.3.\r\n\r\n" + kPrompt, mark)) << c.name << ":\n" << run.written().substr(mark);
    const std::string article = run.written().substr(mark);
    EXPECT_NE(article.find(ListLine(1, 3, "text") + "\r\n\r\n"), std::string::npos) << c.name;
    EXPECT_NE(article.find("answer the best, and throw the rest in File 13,"), std::string::npos) << c.name;
    mark = run.written().size();
    run.Type("7.7\r");
    ASSERT_TRUE(run.WaitFor("There is no article of that number; l lists them.\r\n\r\n" + kPrompt, mark)) << c.name;
    mark = run.written().size();
    run.Type("l\r");
    ASSERT_TRUE(run.WaitFor(ListLine(5, 3, "page") + "\r\n\r\n" + kPrompt, mark)) << c.name;
    run.Type("q\r");
    EXPECT_EQ(run.WaitForExit(), 0) << c.name;
    EXPECT_EQ(FirstControl(run.written()), "") << c.name;
  }
}

// Whether any SGR sequence the terminal was sent sets blink (parameter 5).
bool SendsBlink(const std::string& written) {
  for (std::size_t at = written.find("\x1b["); at != std::string::npos; at = written.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < written.size() && (written[end] < 0x40 || written[end] > 0x7E)) ++end;
    if (end >= written.size() || written[end] != 'm') continue;
    const std::string params = written.substr(at + 2, end - at - 2) + ";";
    for (std::size_t from = 0, semi; (semi = params.find(';', from)) != std::string::npos; from = semi + 1) {
      if (params.substr(from, semi - from) == "5") return true;
    }
  }
  return false;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Steady changes what the terminal is sent, not the screen: the snapshot
// of the same board is the same, blink bits and all.
TEST(ReadingModesPty, SteadySendsTheBoardWithoutABlinkAttributeAndKeepsTheSnapshot) {
  struct Case {
    std::vector<std::string> args;
    bool blinks;
  };
  char dir[] = "/tmp/zavovu-steady-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  std::vector<std::string> snapshots;
  for (const Case& c : {Case{{}, true}, Case{{"--steady"}, false}}) {
    const std::string name = c.args.empty() ? "no option" : c.args[0];
    const std::string snapshot = std::string(dir) + "/" + std::to_string(snapshots.size()) + ".txt";
    PtyRun run(c.args, {{"TERM", "xterm-256color"}, {"PC_SNAPSHOT", snapshot}});
    // The key hints under the screen come once the board is painted.
    ASSERT_TRUE(run.WaitFor("Ctrl-C quit")) << name;
    run.Type("\x03");
    EXPECT_EQ(run.WaitForExit(), 255) << name;
    EXPECT_EQ(SendsBlink(run.written()), c.blinks) << name;
    snapshots.push_back(ReadFile(snapshot));
    ::unlink(snapshot.c_str());
  }
  ::rmdir(dir);
  ASSERT_EQ(snapshots.size(), 2u);
  EXPECT_EQ(snapshots[0], snapshots[1]);
  // A cell is four hex digits, character then attribute; a blinking
  // cell's attribute has bit 7 set, so its first digit is 8 to F.
  bool blink_bit = false;
  std::istringstream rows(snapshots[1]);
  for (std::string row; std::getline(rows, row);) {
    for (std::size_t at = 2; at < row.size(); at += 4) blink_bit = blink_bit || (row[at] >= '8' && row[at] <= 'F');
  }
  EXPECT_TRUE(blink_bit) << "the board's snapshot has no blinking cell";
}

}  // namespace
