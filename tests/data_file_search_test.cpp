// Where the built reader finds ZAVOVU.EXE when it is started from anywhere:
// the current directory first, then beside its own file, then the installed
// data directory found from its file. Each case lays out a tree of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProgramRun;
using testsupport::TempTree;

const std::string kReader = READER_PROGRAM;
const std::string kBuiltData = std::string(ZAVOVU_BIN_DIR) + "/ZAVOVU.EXE";
// Fire under QUIT and choose its item: a clean end with code 0.
const std::string kQuit = "{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Enter}{Esc}{Enter}{Enter}";
// ARTICLES, item 3: an ANSI page, read as one block from its range.
const std::string kOpenAnsiPage = "{Right}{Enter}{Down}{Down}{Enter}";

ProgramRun RunReader(const std::string& program, const std::string& directory, const std::string& keys) {
  return testsupport::RunProgram(
      {.program = program, .directory = directory, .environment = {{"PC_DISPLAY", "headless"}, {"PC_KEYS", keys}}});
}

// A copy of the program at root/lib/zavovu/reader as an install lays it out,
// with a launcher link in root/bin; the data file only where asked.
struct InstalledTree {
  TempTree root;
  std::string program = root / "lib/zavovu/reader";
  std::string launcher = root / "bin/zavovu";
  explicit InstalledTree(bool with_data) {
    fs::create_directories(root / "lib/zavovu");
    fs::create_directories(root / "bin");
    fs::copy_file(kReader, program);
    fs::create_symlink("../lib/zavovu/reader", launcher);
    if (with_data) {
      fs::create_directories(root / "share/zavovu");
      fs::copy_file(kBuiltData, root / "share/zavovu/ZAVOVU.EXE");
    }
  }
};

TEST(DataFileSearch, FoundFromAnyDirectoryBesideTheProgramOrInstalled) {
  TempTree elsewhere;
  InstalledTree installed(true);
  struct Case {
    const char* what;
    std::string program;
    std::string directory;
  };
  const Case cases[] = {
      {"the built reader started by path from /", kReader, "/"},
      {"the built reader from an empty directory", kReader, elsewhere.path()},
      {"an installed reader from /", installed.program, "/"},
      {"an installed reader through its launcher link", installed.launcher, elsewhere.path()},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunReader(c.program, c.directory, kQuit);
    EXPECT_EQ(run.exit_code, 0) << c.what << "\n" << run.out << run.err;
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_EQ(run.err, "") << c.what;
  }
}

TEST(DataFileSearch, TheCurrentDirectoryComesFirstAndItsBrokenFileIsNotPassedOver) {
  struct Case {
    const char* what;
    const char* here;  // what ZAVOVU.EXE in the current directory is
    int code;
    std::string report;
  };
  const Case cases[] = {
      // A few bytes only: the page's block read comes up short.
      {"a short data file here, a whole one beside the program", "file", 100, "Runtime error 100 at 0000:0141.\r\n"},
      {"a directory of that name here", "directory", 5, "Runtime error 005 at 0000:00F3.\r\n"},
  };
  for (const Case& c : cases) {
    TempTree here;
    if (std::string(c.here) == "file") {
      std::ofstream(here / "ZAVOVU.EXE") << "a few bytes";
    } else {
      fs::create_directory(here / "ZAVOVU.EXE");
    }
    const ProgramRun run = RunReader(kReader, here.path(), kOpenAnsiPage);
    EXPECT_EQ(run.exit_code, c.code) << c.what << "\n" << run.err;
    EXPECT_EQ(run.out, c.report) << c.what;
  }
}

TEST(DataFileSearch, NoneFoundKeepsTheStopAndNamesEveryPlaceOnStandardError) {
  InstalledTree installed(false);
  TempTree here;
  const ProgramRun run = RunReader(installed.program, here.path(), kQuit);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "Runtime error 002 at 0000:00F3.\r\n") << "the report stays as it was";
  const std::string missing = ": No such file or directory";
  const auto quoted = [](const std::string& path) { return "\"" + path + "\""; };
  const std::string line =
      "reader: cannot open the data file \"ZAVOVU.EXE\": " + quoted(here / "ZAVOVU.EXE") + " (the current directory)" +
      missing + "; " + quoted(installed.root / "lib/zavovu/ZAVOVU.EXE") + " (beside the program)" + missing + "; " +
      quoted(installed.root / "share/zavovu/ZAVOVU.EXE") + " (the installed data)" + missing + "\n";
  EXPECT_EQ(run.err, line);
}

// A copy of the program in a tree others may write must not read a data
// file anyone could have planted beside it or in share/zavovu above it.
// The tree is trusted only where every folder on the way belongs to root
// or the user and nobody else may write it (a sticky folder such as /tmp
// excepted, as nobody may replace what another owns there).
TEST(DataFileSearch, AProgramInATreeOthersMayWriteTakesNoDataFileFromIt) {
  struct Case {
    const char* what;
    std::string data;                                      // where the planted file lies, under DIR
    std::function<void(const fs::path& dir)> make_unsafe;  // nothing: the tree is safe
    std::string says;
  };
  const auto writable_by_all = [](const fs::path& folder) {
    fs::permissions(folder, fs::perms::all, fs::perm_options::replace);
  };
  const Case cases[] = {
      {"installed data under a folder anyone may write", "share/zavovu/ZAVOVU.EXE",
       [&](const fs::path& dir) { writable_by_all(dir); }, " can be written by others"},
      {"installed data in a folder its group may write", "share/zavovu/ZAVOVU.EXE",
       [](const fs::path& dir) {
         fs::permissions(dir / "share/zavovu", fs::perms::group_write, fs::perm_options::add);
       },
       " can be written by others"},
      {"installed data that belongs to another user", "share/zavovu/ZAVOVU.EXE",
       [](const fs::path& dir) { ASSERT_EQ(::chown((dir / "share/zavovu/ZAVOVU.EXE").c_str(), 65534, 65534), 0); },
       " belongs to user 65534"},
      {"data beside the program in a folder anyone may write", "A/B/ZAVOVU.EXE",
       [&](const fs::path& dir) { writable_by_all(dir / "A/B"); }, " can be written by others"},
      {"installed data in a tree nobody else may write", "share/zavovu/ZAVOVU.EXE", nullptr, ""},
      {"a sticky folder anyone may write, the tree below it ours", "share/zavovu/ZAVOVU.EXE",
       [](const fs::path& dir) {
         fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace);
       },
       ""},
  };
  const bool root = ::geteuid() == 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!root && c.says.find("belongs") != std::string::npos) continue;  // only root may give a file away
    TempTree dir;
    const fs::path base = dir.path();
    fs::create_directories(base / "A/B");
    fs::copy_file(kReader, base / "A/B/reader");
    fs::create_directories((base / c.data).parent_path());
    fs::copy_file(kBuiltData, base / c.data);
    fs::permissions(base,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    fs::perm_options::replace);
    if (c.make_unsafe) c.make_unsafe(base);
    TempTree here;
    const ProgramRun run = RunReader(base / "A/B/reader", here.path(), kQuit);
    if (c.says.empty()) {
      EXPECT_EQ(run.exit_code, 0) << run.err;
      EXPECT_EQ(run.err, "");
      continue;
    }
    EXPECT_EQ(run.exit_code, 2) << "the planted file was read";
    EXPECT_EQ(run.out, "Runtime error 002 at 0000:00F3.\r\n");
    EXPECT_NE(run.err.find("\"" + (base / c.data).string() + "\" ("), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("): not used: the "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

}  // namespace
