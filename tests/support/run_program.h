// Runs a program to its end with its standard output and error kept apart,
// in a directory and environment of the test's choosing, standard input
// from /dev/null. For the tests that run a built program whole.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
  int exit_code = -1;  // -1 when it did not exit (a signal, or no program)
  std::string out;     // standard output
  std::string err;     // standard error
};

struct ProgramCall {
  std::string program;              // a path, or a name looked up in PATH
  std::vector<std::string> args{};  // after argv[0]
  std::string directory{};          // empty: the test's own
  // Set on top of the test's environment; an empty value unsets.
  std::map<std::string, std::string> environment{};
  std::string argv0{};  // empty: the program as given
};

ProgramRun RunProgram(const ProgramCall& call);

// A fresh directory under the test's temporary directory, removed with
// everything in it when the object goes away.
class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace testsupport
