// The fault matrix's fixtures: a directory of its own for each run, holding
// whatever "ZAVOVU.EXE" the case needs (a copy of the built one, cut short,
// a directory, unreadable, or none), and headless runs of the real reader
// binary from there.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/snapshot/snapshot.h"
#include "reader/articles/data_file.h"
#include "reader/table_of_contents.h"

namespace faultmatrix {

namespace fs = std::filesystem;

inline const std::string kBinDir = ZAVOVU_BIN_DIR;
// The reader alone in a directory of its own: it finds only the data file
// its current directory holds.
inline const std::string kReader = ZAVOVU_LONE_READER;
inline const std::string kBuiltDataFile = kBinDir + "/ZAVOVU.EXE";

// Generous: the suite runs on slow, loaded machines.
inline constexpr std::chrono::seconds kRunLimit{120};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

enum class DataFileKind {
  kMissing,
  kDirectory,
  kUnreadable,
  kWhole,
  kCutShort,
  kFifo,            // a FIFO nobody writes to
  kFifoWithWriter,  // a FIFO this fixture holds open for writing
  kTerminal,        // a symbolic link to /dev/tty
  kDevice,          // a symbolic link to /dev/zero
};

// A fresh directory under /tmp that any user may enter, removed afterwards.
class RunDir {
 public:
  RunDir() {
    char name[] = "/tmp/zavovu-faults-XXXXXX";
    path_ = ::mkdtemp(name);
    ::chmod(path_.c_str(), 0777);  // "nobody" writes its snapshot here too
  }
  ~RunDir() {
    if (writer_fd_ >= 0) ::close(writer_fd_);
    std::error_code ignored;
    fs::permissions(data_file(), fs::perms::owner_all, ignored);
    fs::remove_all(path_, ignored);
  }
  RunDir(const RunDir&) = delete;
  RunDir& operator=(const RunDir&) = delete;

  const std::string& path() const { return path_; }
  std::string data_file() const { return path_ + "/" + std::string(reader::kDataFileName); }

  // Lays out the data file; length counts only for kCutShort.
  void Provide(DataFileKind kind, std::size_t length = 0) const {
    switch (kind) {
      case DataFileKind::kMissing:
        break;
      case DataFileKind::kDirectory:
        fs::create_directory(data_file());
        break;
      case DataFileKind::kUnreadable:
        fs::copy_file(kBuiltDataFile, data_file());
        ::chmod(data_file().c_str(), 0);
        break;
      case DataFileKind::kWhole:
        fs::copy_file(kBuiltDataFile, data_file());
        break;
      case DataFileKind::kCutShort: {
        fs::copy_file(kBuiltDataFile, data_file());
        fs::resize_file(data_file(), length);
        break;
      }
      case DataFileKind::kFifo:
        ::mkfifo(data_file().c_str(), 0666);
        break;
      case DataFileKind::kFifoWithWriter:
        ::mkfifo(data_file().c_str(), 0666);
        // Read and write, so the open does not wait for a reader.
        writer_fd_ = ::open(data_file().c_str(), O_RDWR | O_CLOEXEC);
        break;
      case DataFileKind::kTerminal:
        fs::create_symlink("/dev/tty", data_file());
        break;
      case DataFileKind::kDevice:
        fs::create_symlink("/dev/zero", data_file());
        break;
    }
  }

 private:
  std::string path_;
  mutable int writer_fd_ = -1;
};

struct Finished {
  bool ended = false;  // ended within the limit
  int exit_code = -1;  // or -1 when killed by a signal
  std::string output;  // standard output
  std::string screen;  // the last screen's text memory, 4,000 bytes
};

// Waits for the child to end, up to kRunLimit: its exit code (-1 when a
// signal ended it), or nothing when it had to be killed.
inline std::optional<int> AwaitExit(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the reader headless in dir with these keys. With as_nobody the
// program runs as the unprivileged user "nobody" (needs root to switch).
inline Finished RunHeadless(const RunDir& dir, const std::string& keys, bool as_nobody = false) {
  const std::string out = dir.path() + "/out.txt";
  const std::string snap = dir.path() + "/snap.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(120);
    const int fd = ::open(out.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0666);
    if (fd < 0) ::_exit(121);
    ::fchmod(fd, 0666);
    ::dup2(fd, STDOUT_FILENO);
    ::setenv("PC_DISPLAY", "headless", 1);
    ::setenv("PC_KEYS", keys.c_str(), 1);
    ::setenv("PC_SNAPSHOT", snap.c_str(), 1);
    if (as_nobody) {
      ::execlp("setpriv", "setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", kReader.c_str(),
               static_cast<char*>(nullptr));
    } else {
      ::execl(kReader.c_str(), "reader", static_cast<char*>(nullptr));
    }
    ::_exit(122);
  }
  Finished done;
  const std::optional<int> code = AwaitExit(pid);
  if (!code) return done;
  done.ended = true;
  done.exit_code = *code;
  done.output = ReadAll(out);
  done.screen = platform::ParseTextSnapshot(ReadAll(snap)).value_or("");
  return done;
}

// The characters of a row (1-based) from column first, count cells.
inline std::string TextAt(const std::string& screen, int row, int first, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(((row - 1) * 80 + first - 1 + i) * 2);
    text += at < screen.size() ? screen[at] : '?';
  }
  return text;
}

inline bool ScreenShows(const std::string& screen, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (TextAt(screen, row, 1, 80).find(text) != std::string::npos) return true;
  }
  return false;
}

// Keys that walk the board: the cannon starts at column 37 and moves by 3.
inline std::string Repeat(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key;
  return keys;
}
// From the start: Right once (40) and a shot opens ARTICLES (menu 3).
inline const std::string kOpenArticles = "{Right}{Enter}";
// From the start: Right eight times (61) and a shot opens QUIT; Enter quits.
inline const std::string kQuitFromStart = Repeat("{Right}", 8) + "{Enter}{Enter}";

}  // namespace faultmatrix
