// The reader program itself, run headless from a directory of its own: what
// it writes to standard output, its exit code and its last screen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/snapshot/snapshot.h"

namespace {

// Starts at -1, and Run also stores -1 when the program was ended by a signal, so no ordinary exit
// code can be mistaken for that.
struct Finished {
  int exit_code = -1;
  std::string output;  // standard output
  std::string screen;  // the snapshot's text memory, 4,000 bytes
};

// A file that can't be opened reads as an empty string, so a run that left no snapshot shows up as
// an empty screen rather than an error here.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ProgramDir {
 public:
  ProgramDir() {
    char dir[] = "/tmp/game-program-XXXXXX";
    // mkdtemp writes the generated name over the X's, so the template has to be a writable array
    // and not a string literal.
    dir_ = mkdtemp(dir);
  }
  ~ProgramDir() {
    // rmdir removes only an empty directory, so a new file written by the program has to be added
    // to this list. Unlinking a name that was never created just fails.
    for (const char* name : {"ZAVOVU.EXE", "out.txt", "snap.txt"}) ::unlink((dir_ + "/" + name).c_str());
    ::rmdir(dir_.c_str());
  }
  void MakeDataFile() const { std::ofstream(dir_ + "/ZAVOVU.EXE") << "articles"; }

  // Forks, sets up the child's directory, standard output and environment, then blocks until the
  // program ends, so keys must lead it to an exit. Both files are read only after waitpid, when
  // they are complete.
  Finished Run(const std::string& keys) const {
    const std::string out = dir_ + "/out.txt", snap = dir_ + "/snap.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
      // _exit leaves the child without running the test process's exit handlers or flushing its
      // copied buffers. 120 and 121 differ from the codes the tests expect (0, 2 and 255), so a
      // failed setup can be told apart.
      if (::chdir(dir_.c_str()) != 0) ::_exit(120);
      const int fd = ::open(out.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
      ::dup2(fd, STDOUT_FILENO);
      ::setenv("PC_DISPLAY", "headless", 1);
      ::setenv("PC_KEYS", keys.c_str(), 1);
      ::setenv("PC_SNAPSHOT", snap.c_str(), 1);
      ::execl(READER_PROGRAM, "reader", static_cast<char*>(nullptr));
      ::_exit(121);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Finished done;
    done.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    done.output = ReadAll(out);
    done.screen = platform::ParseTextSnapshot(ReadAll(snap)).value_or("");
    return done;
  }

 private:
  std::string dir_;
};

// The text of row (1-based) from column first for count cells.
std::string TextAt(const std::string& screen, int row, int first, int count) {
  std::string text;
  // A cell is two bytes, character then attribute. Row 21, column 9 is cell 20 * 80 + 8 = 1608, so
  // its character is byte 3216 and its attribute byte 3217.
  for (int i = 0; i < count; ++i) text += screen[static_cast<std::size_t>(((row - 1) * 80 + first - 1 + i) * 2)];
  return text;
}
int AttrAt(const std::string& screen, int row, int col) {
  return static_cast<unsigned char>(screen[static_cast<std::size_t>(((row - 1) * 80 + col - 1) * 2 + 1)]);
}

TEST(ReaderProgram, WithoutItsDataFileStopsWithError2AndLeavesTheBoard) {
  ProgramDir dir;
  const Finished done = dir.Run("");
  EXPECT_EQ(done.exit_code, 2);
  EXPECT_TRUE(std::regex_match(done.output, std::regex("Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
      << done.output;
  ASSERT_EQ(done.screen.size(), 4000u);
  EXPECT_EQ(TextAt(done.screen, 21, 9, 4), "MAIN");
  EXPECT_EQ(AttrAt(done.screen, 21, 9), 0x1A);
  EXPECT_EQ(TextAt(done.screen, 21, 67, 4), "QUIT");
  EXPECT_EQ(TextAt(done.screen, 25, 37, 9), std::string(9, ' ')) << "the title loop never drew the cannon";
}

TEST(ReaderProgram, QuitEndsWithCodeZero) {
  ProgramDir dir;
  dir.MakeDataFile();
  // The positions expected in these tests fit a start at 37 and steps of 3: eight steps right give
  // 61, one step left gives 34.
  const std::string to_quit = "{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Enter}";
  // After the first Enter opens the menu, Esc closes it, the next Enter opens it again and the
  // last one chooses Quit.
  const Finished done = dir.Run(to_quit + "{Esc}{Enter}{Enter}");
  EXPECT_EQ(done.exit_code, 0);
  EXPECT_EQ(done.output, "");
  ASSERT_EQ(done.screen.size(), 4000u);
  EXPECT_EQ(TextAt(done.screen, 21, 67, 4), "QUIT") << "the board stays";
  EXPECT_NE(TextAt(done.screen, 2, 38, 4), "Quit") << "the menu put the board back";
  EXPECT_EQ(AttrAt(done.screen, 25, 61 + 1), 0x78) << "the cannon stands at 61";
}

TEST(ReaderProgram, CtrlCOnTheBoardEndsWith255) {
  ProgramDir dir;
  dir.MakeDataFile();
  const Finished done = dir.Run("{Left}{Ctrl-C}{Enter}");
  EXPECT_EQ(done.exit_code, 255);
  EXPECT_EQ(done.output, "");
  EXPECT_EQ(AttrAt(done.screen, 25, 34 + 1), 0x78) << "the cannon had moved to 34";
}

}  // namespace
