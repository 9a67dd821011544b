// Files named on a command line, as picshow and every build tool take them:
// only a regular file is read, and none past what its format can hold; a
// picture beyond the builder's limits is refused from its header; memory
// that runs out is a message and a code of its own. Each run is capped (a
// deadline, and an address space where the sanitizers allow one), so a
// program that waits on a FIFO or reads /dev/zero fails the case instead of
// the machine.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/snapshot/png_file.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProgramRun;
using testsupport::TempTree;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceCap = false;  // AddressSanitizer reserves terabytes
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSpaceCap = false;
#else
constexpr bool kAddressSpaceCap = true;
#endif
#else
constexpr bool kAddressSpaceCap = true;
#endif

// Generous for a loaded machine; a refusal takes milliseconds.
constexpr int kDeadlineSeconds = 60;
constexpr std::uintmax_t kSparseBytes = std::uintmax_t{2} << 30;

// Runs program with args under the deadline and, where it can be, an
// address space of cap_kb.
ProgramRun RunCapped(const std::string& program, const std::vector<std::string>& args, const std::string& directory,
                     long cap_kb) {
  std::string script = "exec timeout " + std::to_string(kDeadlineSeconds) + " \"$@\"";
  if (kAddressSpaceCap) script = "ulimit -v " + std::to_string(cap_kb) + " && " + script;
  std::vector<std::string> words{"-c", script, "sh", program};
  words.insert(words.end(), args.begin(), args.end());
  return testsupport::RunProgram({.program = "/bin/sh", .args = words, .directory = directory});
}

std::string Tool(const char* name) { return std::string(TOOLS_DIR) + "/" + name; }

// The one line of a refusal: ends in its only newline, names the file.
void ExpectOneLineNaming(const ProgramRun& run, const std::string& name, const std::string& says,
                         const std::string& what) {
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << what << ": one line: " << run.err;
  EXPECT_NE(run.err.find("\"" + name + "\""), std::string::npos) << what << ": names the file: " << run.err;
  EXPECT_NE(run.err.find(says), std::string::npos) << what << ": says " << says << ": " << run.err;
}

TEST(OutsideFiles, WhatIsNoRegularFileOrTooLargeIsRefusedAtOnceWithTheUsualError) {
  TempTree dir;
  // Each kind under every name a command may want, so each command sees
  // its own extension: a FIFO without a writer, a link to /dev/zero, a
  // folder, and a sparse file of 2 GB (which takes no room on the disk).
  struct Kind {
    const char* stem;
    const char* says;
    bool sized;  // refused for its size, where the command knows its format's
  };
  const Kind kinds[] = {
      {"fifo", "is not a regular file (a FIFO)", false},
      {"zero", "is not a regular file (a character device)", false},
      {"folder", "is a directory", false},
      {"sparse", "is 2147483648 bytes, more than the", true},
  };
  struct Command {
    std::string program;
    std::vector<std::string> args;  // FILE stands for the file
    const char* extension;
    int code;
    bool knows_size;
  };
  const Command commands[] = {
      {PICSHOW_PROGRAM, {"FILE"}, ".exe", 3, true},
      {Tool("picture_builder"), {"build", "FILE", "out.exe"}, ".pcx", 1, true},
      {Tool("picture_builder"), {"build", "FILE", "out.exe"}, ".png", 1, false},
      {Tool("picture_builder"), {"extract", "FILE", "out.png"}, ".exe", 1, true},
      {Tool("build_datafile"), {"--list", "FILE"}, ".ans", 1, true},
      {Tool("art2ansi"), {"FILE", "out.ans", "--max", "16000"}, ".art", 1, true},
      {Tool("artpack"), {"FILE", "out.bin"}, ".art", 1, true},
      {Tool("dump2png"), {"FILE", "out.png"}, ".txt", 1, true},
      {Tool("make_icon"), {"FILE", "0", "0", "1", "1", "16", "icon.png"}, ".png", 1, false},
      {Tool("embed_bytes"), {"FILE", "out.cpp", "ns", "Name"}, ".bin", 1, true},
  };
  for (const char* extension : {".exe", ".pcx", ".png", ".ans", ".art", ".txt", ".bin"}) {
    const std::string stem = std::string("3.3-");  // a data file source's name, for build_datafile
    ASSERT_EQ(::mkfifo((dir / (stem + "fifo" + extension)).c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / (stem + "zero" + extension));
    fs::create_directory(dir / (stem + "folder" + extension));
    std::ofstream(dir / (stem + "sparse" + extension)).close();
    fs::resize_file(dir / (stem + "sparse" + extension), kSparseBytes);
  }
  for (const Command& command : commands) {
    for (const Kind& kind : kinds) {
      if (kind.sized && !command.knows_size) continue;
      const std::string name = std::string("3.3-") + kind.stem + command.extension;
      std::vector<std::string> args = command.args;
      for (std::string& arg : args) {
        if (arg == "FILE") arg = name;
      }
      const std::string what = fs::path(command.program).filename().string() + " " + args[0] + " on " + name;
      // A gigabyte: far more than any refusal needs, far less than /dev/zero
      // or the sparse file read whole.
      const ProgramRun run = RunCapped(command.program, args, dir.path(), 1 << 20);
      EXPECT_EQ(run.exit_code, command.code) << what << ": " << run.err;
      ExpectOneLineNaming(run, name, kind.says, what);
    }
  }
}

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// A 256-colour PCX of width by height, every line one colour, coded in
// the longest runs: a few MB that claim hundreds of MB of pixels.
void WritePcxBomb(const std::string& path, int width, int height) {
  const auto bytes_per_line = static_cast<std::uint16_t>(width + (width & 1));
  std::vector<std::uint8_t> pcx(128, 0);
  pcx[0] = 0x0A;  // manufacturer
  pcx[1] = 5;     // version
  pcx[2] = 1;     // run-length coded
  pcx[3] = 8;     // bits a pixel
  PutWord(pcx, 8, static_cast<std::uint16_t>(width - 1));
  PutWord(pcx, 10, static_cast<std::uint16_t>(height - 1));
  pcx[65] = 1;  // planes
  PutWord(pcx, 66, bytes_per_line);
  const std::size_t stream = std::size_t{bytes_per_line} * static_cast<std::size_t>(height);
  const std::size_t runs = (stream + 62) / 63;
  pcx.reserve(pcx.size() + 2 * runs + 769);
  for (std::size_t i = 0; i < runs; ++i) pcx.insert(pcx.end(), {0xFF, 0x01});  // 63 of colour 1
  pcx.push_back(0x0C);
  pcx.resize(pcx.size() + 768, 0x20);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(pcx.data()), static_cast<std::streamsize>(pcx.size()));
}

TEST(OutsideFiles, APictureBeyondTheBuildersLimitsIsRefusedFromItsHeader) {
  TempTree dir;
  // 268 million pixels from 4 MB of runs, past the most DOS could hold
  // (147,635,712): once decoded whole before the builder refused it.
  WritePcxBomb(dir / "bomb.pcx", 32767, 8192);
  const ProgramRun bomb = RunCapped(Tool("picture_builder"), {"build", "bomb.pcx", "out.exe"}, dir.path(), 400 << 10);
  EXPECT_EQ(bomb.exit_code, 1) << bomb.err;
  ExpectOneLineNaming(bomb, "bomb.pcx", "the picture is 32767x8192; the limit is 32767 a side and 147635712 pixels",
                      "the PCX bomb");
  EXPECT_FALSE(fs::exists(dir / "out.exe"));

  // PNG sides up to the header's 32,767, as the builder's own limit.
  struct Case {
    int width;
    int height;
    const char* planes;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {4097, 1, "8", 0, ""},
      {32767, 2, "1", 0, ""},
      {32768, 1, "1", 1, "the picture is 32768x1; the limit is 32767 a side"},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    platform::IndexedPicture picture{c.width, c.height, {}, {0x000000, 0xFFFFFF}};
    picture.indices.assign(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height), 0);
    picture.indices[0] = 1;
    std::string error;
    ASSERT_TRUE(platform::WriteIndexedPng(dir / "wide.png", picture, &error)) << error;
    const ProgramRun run =
        RunCapped(Tool("picture_builder"), {"build", "--planes", c.planes, "wide.png", "out.exe"}, dir.path(), 1 << 20);
    EXPECT_EQ(run.exit_code, c.code) << what << ": " << run.err;
    if (c.code != 0) ExpectOneLineNaming(run, "wide.png", c.says, what);
  }
}

TEST(OutsideFiles, MemoryThatRunsOutIsOneLineAndItsOwnCodeNeverAnAbort) {
  if (!kAddressSpaceCap) GTEST_SKIP() << "the sanitizers need more address space than the cap leaves";
  TempTree dir;
  // Within the limits (131 million pixels), but more than 100 MB allow.
  WritePcxBomb(dir / "large.pcx", 32767, 4000);
  const ProgramRun run = RunCapped(Tool("picture_builder"), {"build", "large.pcx", "out.exe"}, dir.path(), 100 << 10);
  EXPECT_EQ(run.exit_code, 71) << run.err;
  EXPECT_EQ(run.err, "picture_builder: out of memory\n");
  EXPECT_FALSE(fs::exists(dir / "out.exe"));
}

}  // namespace
