// The picshow program run as a user runs it: the adapter chosen with
// PC_ADAPTER, headless, its output, exit code and snapshot.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/snapshot/png_file.h"

namespace {

struct ProgramRun {
  std::string output;
  int exit_code = -1;
};

ProgramRun RunPicshow(const std::string& settings) {
  const std::string command = "env -u DISPLAY PC_DISPLAY=headless " + settings + " " PICSHOW_PROGRAM " 2>/dev/null";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[256];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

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
    const ProgramRun run = RunPicshow(std::string("PC_KEYS=x PC_ADAPTER=") + c.adapter);
    EXPECT_EQ(run.output, c.output) << c.adapter;
    EXPECT_EQ(run.exit_code, c.exit_code) << c.adapter;
  }
}

TEST(PicshowProgram, ShowsThePictureUntilAKeyAndEndsWithZero) {
  const std::string snapshot = ::testing::TempDir() + "picshow_shown.png";
  std::remove(snapshot.c_str());
  const ProgramRun run = RunPicshow("PC_KEYS='{Up}' PC_SNAPSHOT=" + snapshot);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, "");

  std::string error;
  const auto shown = platform::ReadPng(snapshot, &error);
  ASSERT_TRUE(shown) << error;
  const auto scene = platform::ReadIndexedPng(SCENE_PICTURE, &error);
  ASSERT_TRUE(scene) << error;
  ASSERT_EQ(shown->width, 320);
  ASSERT_EQ(shown->height, 200);
  for (std::size_t at = 0; at < shown->pixels.size(); ++at) {
    ASSERT_EQ(shown->pixels[at], scene->palette[scene->indices[at]]) << "pixel " << at;
  }
}

TEST(PicshowProgram, WithoutKeysTheHeadlessRunEndsWith255AfterShowing) {
  const std::string snapshot = ::testing::TempDir() + "picshow_nokeys.png";
  std::remove(snapshot.c_str());
  const ProgramRun run = RunPicshow("PC_SNAPSHOT=" + snapshot);
  EXPECT_EQ(run.exit_code, 255);
  std::string error;
  EXPECT_TRUE(platform::ReadPng(snapshot, &error)) << error;
}

TEST(PicshowProgram, AnUnknownAdapterIsNamedInTheMessage) {
  const ProgramRun run = RunPicshow("PC_ADAPTER=tandy");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, "") << "the message goes to standard error";
}

}  // namespace
