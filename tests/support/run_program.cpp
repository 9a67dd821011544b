/*
 * Starts a program with fork and execvp, sends its two outputs to files under /tmp, waits for it,
 * then returns the exit code and both texts. With files instead of pipes, the parent can wait
 * first and read afterwards, however much was written. TempTree ties a scratch directory to the
 * lifetime of an object.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {
namespace {

std::string TakeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::filesystem::remove(path);
  return text.str();
}

std::string TempBase() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

}  // namespace

ProgramRun RunProgram(const ProgramCall& call) {
  char name[] = "/tmp/run-program-XXXXXX";
  // mkstemp reserves a unique name, from which both output paths are built; the marker file is
  // unlinked last, after both outputs are removed.
  const int marker = ::mkstemp(name);
  if (marker >= 0) ::close(marker);
  const std::string out = std::string(name) + ".out", err = std::string(name) + ".err";
  std::vector<std::string> words{call.argv0.empty() ? call.program : call.argv0};
  words.insert(words.end(), call.args.begin(), call.args.end());
  std::vector<char*> argv;
  // argv points into words, so words must not change between here and execvp.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Runs before execvp, so a relative program path is resolved from the new directory. Status
    // 120 marks a failed chdir, 127 a failed exec.
    if (!call.directory.empty() && ::chdir(call.directory.c_str()) != 0) ::_exit(120);
    const int in = ::open("/dev/null", O_RDONLY);
    const int o = ::open(out.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ::dup2(in, STDIN_FILENO);
    ::dup2(o, STDOUT_FILENO);
    ::dup2(e, STDERR_FILENO);
    for (const auto& [key, value] : call.environment) {
      if (value.empty()) {
        ::unsetenv(key.c_str());
      } else {
        ::setenv(key.c_str(), value.c_str(), 1);
      }
    }
    ::execvp(call.program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ProgramRun run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = TakeFile(out);
  run.err = TakeFile(err);
  ::unlink(name);
  return run;
}

TempTree::TempTree() {
  std::string pattern = TempBase() + "/zavovu-tree-XXXXXX";
  // mkdtemp fills in the name in place; on failure path_ stays empty and the destructor removes
  // nothing.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempTree::~TempTree() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport
