// The fault matrix for what the programs write besides the screen: a
// snapshot that cannot be written, and settings whose values make no sense.
// Either is a failure with an exit code of its own, never the program's,
// and a message that shows the outside text without a single control byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/program_exit.h"
#include "tests/fault_matrix_fixture.h"

namespace faultmatrix {
namespace {

const std::string kPicshow = kBinDir + "/picshow";

struct Ran {
  bool ended = false;
  int exit_code = -1;
  std::string errors;  // standard error
};

// Runs program in dir with exactly these settings added to the environment.
Ran RunWith(const RunDir& dir, const std::string& program, const std::vector<std::string>& settings,
            bool as_nobody = false) {
  const std::string err = dir.path() + "/err.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(120);
    const int fd = ::open(err.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0666);
    if (fd < 0) ::_exit(121);
    ::fchmod(fd, 0666);
    ::dup2(fd, STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("PC_DISPLAY", "headless", 1);
    for (const std::string& setting : settings) ::putenv(const_cast<char*>(setting.c_str()));
    if (as_nobody) {
      ::execlp("setpriv", "setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", program.c_str(),
               static_cast<char*>(nullptr));
    } else {
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    }
    ::_exit(122);
  }
  Ran ran;
  const std::optional<int> code = AwaitExit(pid);
  if (!code) return ran;
  ran.ended = true;
  ran.exit_code = *code;
  ran.errors = ReadAll(err);
  return ran;
}

bool HasControlByte(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n') || byte >= 0x7F) return true;
  }
  return false;
}

TEST(FaultMatrixOutputs, ASnapshotThatCannotBeWrittenFailsWithItsReasonAndLeavesTheTargetAlone) {
  struct Case {
    const char* name;
    const char* program;   // "reader" or "picshow"
    const char* snapshot;  // relative to the run's folder, or absolute
    const char* reason;    // in the message
  };
  // The programs end with 0 here (Quit, or a key after the picture), so
  // the code can only come from the snapshot.
  const Case cases[] = {
      {"into a missing folder", "reader", "no/such/snap.txt", "No such file or directory"},
      {"into a missing folder, PNG", "picshow", "no/such/snap.png", "No such file or directory"},
      {"onto a folder", "reader", "folder", "not a regular file"},
      {"onto a folder, PNG", "picshow", "folder.png", "not a regular file"},
      {"onto /dev/full", "reader", "/dev/full", "not a regular file"},
      {"through a link to /dev/full, PNG", "picshow", "full-link.png", "not a regular file"},
      {"into a read-only folder", "reader", "locked/snap.txt", "Permission denied"},
      {"into a read-only folder, PNG", "picshow", "locked/snap.png", "Permission denied"},
  };
  for (const Case& c : cases) {
    RunDir dir;
    dir.Provide(DataFileKind::kWhole);
    fs::create_directory(dir.path() + "/folder");
    fs::create_directory(dir.path() + "/folder.png");
    fs::create_directory(dir.path() + "/locked");
    ::chmod((dir.path() + "/locked").c_str(), 0555);
    fs::create_symlink("/dev/full", dir.path() + "/full-link.png");
    const bool reader = std::string(c.program) == "reader";
    // Root writes into any folder: the read-only case runs as "nobody".
    const bool as_nobody = std::string(c.snapshot).rfind("locked", 0) == 0 && ::geteuid() == 0;
    const Ran ran =
        RunWith(dir, reader ? kReader : kPicshow,
                {"PC_KEYS=" + (reader ? kQuitFromStart : std::string("x")), std::string("PC_SNAPSHOT=") + c.snapshot},
                as_nobody);
    ASSERT_TRUE(ran.ended) << c.name;
    EXPECT_EQ(ran.exit_code, platform::kExitSnapshotFailed) << c.name << ": " << ran.errors;
    EXPECT_NE(ran.errors.find(std::string("snapshot: cannot write \"") + c.snapshot + "\": " + c.reason),
              std::string::npos)
        << c.name << ": " << ran.errors;
    // Nothing of the user's is gone, and no scratch file is left behind.
    EXPECT_TRUE(fs::is_symlink(dir.path() + "/full-link.png")) << c.name;
    EXPECT_TRUE(fs::is_directory(dir.path() + "/folder")) << c.name;
    EXPECT_TRUE(fs::is_empty(dir.path() + "/folder")) << c.name;
    EXPECT_TRUE(fs::is_empty(dir.path() + "/folder.png")) << c.name;
    EXPECT_TRUE(fs::is_empty(dir.path() + "/locked")) << c.name;
  }
}

TEST(FaultMatrixOutputs, ASnapshotThroughALinkReplacesTheFileItNamesAndKeepsTheLink) {
  for (const char* name : {"snap.txt", "snap.png"}) {
    RunDir dir;
    dir.Provide(DataFileKind::kWhole);
    fs::create_directory(dir.path() + "/kept");
    { std::ofstream(dir.path() + "/kept/" + name) << "the user's old file"; }
    fs::create_symlink(std::string("kept/") + name, dir.path() + "/" + name);
    const Ran ran = RunWith(dir, kReader, {"PC_KEYS=" + kQuitFromStart, std::string("PC_SNAPSHOT=") + name});
    ASSERT_TRUE(ran.ended) << name;
    EXPECT_EQ(ran.exit_code, 0) << name << ": " << ran.errors;
    EXPECT_TRUE(fs::is_symlink(dir.path() + "/" + name)) << name;
    EXPECT_NE(ReadAll(dir.path() + "/kept/" + name), "the user's old file") << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() + "/kept"), fs::directory_iterator()), 1) << name;
  }
}

TEST(FaultMatrixOutputs, ABadSettingExitsWithItsOwnCodeAndShowsTheValueEscaped) {
  struct Case {
    const char* name;
    const char* program;
    std::string setting;
    const char* shown;  // how the value appears in the message
  };
  const Case cases[] = {
      {"an unknown display", "reader", "PC_DISPLAY=vt\x1b]0;PWNED\x07", "\"vt\\x1B]0;PWNED\\x07\""},
      {"an unknown key name", "reader", "PC_KEYS={Up}{F\x1b[2J}", "\"{F\\x1B[2J}\" at position 4"},
      {"a key script with a NUL named in UTF-8", "picshow",
       "PC_KEYS={\xc2\x9b"
       "6n}",
       "\"{\\xC2\\x9B6n}\""},
      {"an unknown adapter", "picshow",
       "PC_ADAPTER=tandy\x9b"
       "c",
       "\"tandy\\x9Bc\""},
  };
  for (const Case& c : cases) {
    RunDir dir;
    dir.Provide(DataFileKind::kWhole);
    const bool reader = std::string(c.program) == "reader";
    const Ran ran = RunWith(dir, reader ? kReader : kPicshow, {c.setting});
    ASSERT_TRUE(ran.ended) << c.name;
    EXPECT_EQ(ran.exit_code, platform::kExitBadSetting) << c.name << ": " << ran.errors;
    EXPECT_NE(ran.errors.find(c.shown), std::string::npos) << c.name << ": " << ran.errors;
    EXPECT_FALSE(HasControlByte(ran.errors)) << c.name << ": " << ran.errors;
  }
}

}  // namespace
}  // namespace faultmatrix
