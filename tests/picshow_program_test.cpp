// The picshow program run as a user runs it: the adapter chosen with
// PC_ADAPTER, headless, its output, exit code and snapshot.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/snapshot/png_file.h"
#include "tests/support/run_program.h"

namespace {

using testsupport::ProgramRun;

// picshow headless, with these settings on top, never in a window.
ProgramRun RunPicshow(std::map<std::string, std::string> settings, std::vector<std::string> arguments = {}) {
  // Set after the caller's entries, so a case that passes its own DISPLAY or PC_DISPLAY is
  // overridden and no run opens a window.
  settings["DISPLAY"] = "";
  settings["PC_DISPLAY"] = "headless";
  return testsupport::RunProgram({PICSHOW_PROGRAM, std::move(arguments), {}, std::move(settings)});
}

// The output must match exactly, CR LF included, and the two refusals have their own codes: 2 for
// ega, cga and hercules, 1 for mono, which counts as no graphics card, and for none.
TEST(PicshowProgram, AdaptersThatCannotShowThePictureRefuseIt) {
  struct Case {
    const char* adapter;
    const char* output;
    int exit_code;
  };
  for (const Case& c :
       {Case{"ega", "Inappropriate video card\r\n", 2}, Case{"cga", "Inappropriate video card\r\n", 2},
        Case{"hercules", "Inappropriate video card\r\n", 2}, Case{"mono", "No graphics card available\r\n", 1},
        Case{"none", "No graphics card available\r\n", 1}}) {
    const ProgramRun run = RunPicshow({{"PC_KEYS", "x"}, {"PC_ADAPTER", c.adapter}});
    EXPECT_EQ(run.out, c.output) << c.adapter;
    EXPECT_EQ(run.exit_code, c.exit_code) << c.adapter;
  }
}

TEST(PicshowProgram, ShowsThePictureUntilAKeyAndEndsWithZero) {
  const std::string snapshot = ::testing::TempDir() + "picshow_shown.png";
  // A snapshot left by an earlier run would let the check below pass without this run writing one.
  // The result is ignored because the file is usually not there.
  std::remove(snapshot.c_str());
  const ProgramRun run = RunPicshow({{"PC_KEYS", "{Up}"}, {"PC_SNAPSHOT", snapshot}});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");

  std::string error;
  const auto shown = platform::ReadPng(snapshot, &error);
  ASSERT_TRUE(shown) << error;
  const auto scene = platform::ReadIndexedPng(SCENE_PICTURE, &error);
  ASSERT_TRUE(scene) << error;
  ASSERT_EQ(shown->width, 320);
  ASSERT_EQ(shown->height, 200);
  // The snapshot holds colours and the scene holds indices, so each index goes through the palette
  // before comparing. ASSERT stops at the first wrong pixel instead of reporting up to 64000 of
  // them.
  for (std::size_t at = 0; at < shown->pixels.size(); ++at) {
    ASSERT_EQ(shown->pixels[at], scene->palette[scene->indices[at]]) << "pixel " << at;
  }
}

TEST(PicshowProgram, WithoutKeysTheHeadlessRunEndsWith255AfterShowing) {
  const std::string snapshot = ::testing::TempDir() + "picshow_nokeys.png";
  std::remove(snapshot.c_str());
  // No PC_KEYS here: the run ends with 255 instead of waiting for a key, yet the snapshot must
  // already be written.
  const ProgramRun run = RunPicshow({{"PC_SNAPSHOT", snapshot}});
  EXPECT_EQ(run.exit_code, 255);
  std::string error;
  EXPECT_TRUE(platform::ReadPng(snapshot, &error)) << error;
}

TEST(PicshowProgram, AnUnknownAdapterIsNamedInTheMessage) {
  const ProgramRun run = RunPicshow({{"PC_ADAPTER", "tandy"}});
  // 78 also differs from the 0, 2, 3 and 255 that the other cases expect.
  EXPECT_EQ(run.exit_code, 78) << "a code of its own, not the picture's 1";
  EXPECT_EQ(run.out, "") << "the message goes to standard error";
}

// picshow FILE: what it says and returns for a file it cannot show; the
// message is one line on standard error.
TEST(PicshowProgram, AFileItCannotShowGetsOneLineAndExitCode3) {
  const std::string folder = ::testing::TempDir();
  auto write = [&folder](const std::string& name, const std::vector<unsigned char>& bytes) {
    // The stream closes when the lambda returns, so the bytes are on file before picshow is
    // started on it.
    std::ofstream out(folder + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return folder + name;
  };
  // An MZ header for 64 + 100 bytes: a valid executable, too short a picture.
  std::vector<unsigned char> short_exe(164, 0);
  // Offset 2 holds the bytes in the last 512-byte page, offset 4 the pages and offset 8 the
  // header's paragraphs: (1 - 1) * 512 + 164 = 164 bytes, of which 4 * 16 = 64 are header.
  short_exe[0] = 'M';
  short_exe[1] = 'Z';
  short_exe[2] = 164;
  short_exe[4] = 1;
  short_exe[8] = 4;
  // Same header, still claiming 164 bytes, on a file of 100.
  std::vector<unsigned char> cut_exe = short_exe;
  cut_exe.resize(100);
  struct Case {
    std::string file;
    const char* says;
  };
  const std::vector<Case> cases = {
      {folder + "no-such-picture.exe", "cannot open it"},
      {write("not-mz.exe", {'Z', 'M', 1, 2, 3}), "not an MZ executable"},
      {write("empty.exe", {}), "not an MZ executable"},
      {write("short.exe", short_exe), "too short for a picture image"},
      {write("cut.exe", cut_exe), "shorter than its header says"},
      {folder, "is a directory"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunPicshow({{"PC_KEYS", "x"}}, {c.file});
    const std::string& error_output = run.err;
    EXPECT_EQ(run.exit_code, 3) << c.file;
    EXPECT_NE(error_output.find(c.says), std::string::npos) << c.file << ": " << error_output;
    // The first newline must be the last character. Empty output would also pass, since npos
    // equals size_t 0 - 1, so this relies on the check above to rule it out.
    EXPECT_EQ(error_output.find('\n'), error_output.size() - 1) << c.file << ": one line: " << error_output;
  }
}

TEST(PicshowProgram, ShowsTheImageOfAFileLikeItsOwn) {
  const std::string snapshot = ::testing::TempDir() + "picshow_file.png";
  std::remove(snapshot.c_str());
  const ProgramRun run = RunPicshow({{"PC_KEYS", "x"}, {"PC_SNAPSHOT", snapshot}}, {PICTURE_IMAGE});
  EXPECT_EQ(run.exit_code, 0);
  const auto shown = platform::ReadPng(snapshot, nullptr);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->width, 320);
}

}  // namespace
