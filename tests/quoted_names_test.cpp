// Every message that shows outside text (a file name, a folder, a setting,
// a title from a file) shows it quoted, every byte outside printable ASCII
// as \xNN, so a name holding ESC, BEL, a newline or a C1 byte (9Bh is CSI
// on an 8-bit terminal) cannot retitle or drive the terminal it lands on,
// nor split the message into lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tools/sauce.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProgramRun;
using testsupport::TempTree;

// An OSC that would set the terminal's title, a newline and a CSI.
const std::string kHostile = "x\x1b]0;PWNED\x07\ny\x9b";
const std::string kHostileQuoted = "x\\x1B]0;PWNED\\x07\\x0Ay\\x9B";

// SDL's desktop libraries keep memory to the end, as the window tests say.
const std::string kNoLeakCheck = "detect_leaks=0";

std::string Tool(const char* name) { return std::string(TOOLS_DIR) + "/" + name; }

// Where the bytes are not all printable ASCII and newlines, the first
// offending one; empty when clean.
std::string FirstRawByte(const std::string& text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte != '\n' && (byte < 0x20 || byte > 0x7E))
      return "byte " + std::to_string(byte) + " at " + std::to_string(at);
  }
  return {};
}

TEST(QuotedNames, EveryMessageShowsOutsideTextEscaped) {
  TempTree dir;
  // A folder of that name holding a copy of reader and nothing else: its
  // search line names the current folder and the program's.
  const fs::path hostile_dir = fs::path(dir.path()) / kHostile;
  fs::create_directory(hostile_dir);
  fs::copy_file(READER_PROGRAM, hostile_dir / "reader");
  // A page saved by an ANSI editor whose SAUCE title is hostile, under a
  // hostile name of a source the data file builder takes.
  tools::SauceRecord record;
  record.title = kHostile;
  record.author = kHostile;
  const std::string page_name = "5.2-" + kHostile + ".ans";
  std::ofstream(fs::path(dir.path()) / page_name, std::ios::binary) << "\x1b[0mpage" + tools::MakeSauce(record, 8);

  struct Case {
    const char* what;
    int code;
    std::string program;
    std::vector<std::string> args;
    std::map<std::string, std::string> environment;
    std::string directory;
    int lines;  // of the message
    std::string argv0 = {};
  };
  const std::string missing = kHostile + ".missing";
  const Case cases[] = {
      {"picshow FILE", 3, PICSHOW_PROGRAM, {missing}, {}, dir.path(), 1},
      {"picshow's DISPLAY",
       1,
       PICSHOW_PROGRAM,
       {},
       {{"PC_DISPLAY", "window"}, {"DISPLAY", kHostile}, {"ASAN_OPTIONS", kNoLeakCheck}},
       dir.path(),
       1},
      {"picshow started under a hostile name", 3, PICSHOW_PROGRAM, {"missing.exe"}, {}, dir.path(), 1, kHostile},
      {"picshow's unknown option", 64, PICSHOW_PROGRAM, {"--" + kHostile}, {}, dir.path(), 2},
      {"picshow's PC_ADAPTER", 78, PICSHOW_PROGRAM, {}, {{"PC_ADAPTER", kHostile}}, dir.path(), 1},
      {"reader's PC_DISPLAY", 78, READER_PROGRAM, {}, {{"PC_DISPLAY", kHostile}}, dir.path(), 1},
      {"reader's PC_KEYS",
       78,
       READER_PROGRAM,
       {},
       {{"PC_DISPLAY", "headless"}, {"PC_KEYS", "{" + kHostile + "}"}},
       dir.path(),
       1},
      {"reader's data file search",
       2,
       (hostile_dir / "reader").string(),
       {},
       {{"PC_DISPLAY", "headless"}},
       hostile_dir.string(),
       1},
      {"reader's snapshot",
       74,
       READER_PROGRAM,
       {},
       {{"PC_DISPLAY", "headless"}, {"PC_SNAPSHOT", missing + "/s.png"}},
       dir.path(),
       1},
      {"build_datafile's source", 1, Tool("build_datafile"), {"--list", missing}, {}, dir.path(), 1},
      {"build_datafile's SAUCE warning",
       0,
       Tool("build_datafile"),
       {"--out", "ZAVOVU.EXE", page_name},
       {},
       dir.path(),
       0},
      {"build_datafile's output",
       1,
       Tool("build_datafile"),
       {"--out", missing + "/ZAVOVU.EXE", page_name},
       {},
       dir.path(),
       0},
      {"picture_builder's picture",
       1,
       Tool("picture_builder"),
       {"build", missing + ".pcx", "out.exe"},
       {},
       dir.path(),
       1},
      {"picture_builder's PNG", 1, Tool("picture_builder"), {"build", missing + ".png", "out.exe"}, {}, dir.path(), 1},
      {"picture_builder's image", 1, Tool("picture_builder"), {"extract", missing, "out.png"}, {}, dir.path(), 1},
      {"picture_builder's planes",
       2,
       Tool("picture_builder"),
       {"build", "--planes", kHostile, "a.png", "b.exe"},
       {},
       dir.path(),
       2},
      {"art2ansi's source", 1, Tool("art2ansi"), {missing, "out.ans", "--max", "100"}, {}, dir.path(), 1},
      {"art2ansi's item", 1, Tool("art2ansi"), {"a.art", "out.ans", "--item", kHostile}, {}, dir.path(), 1},
      {"artpack's source", 1, Tool("artpack"), {missing, "out.bin"}, {}, dir.path(), 1},
      {"dump2png's dump", 1, Tool("dump2png"), {missing, "out.png"}, {}, dir.path(), 1},
      {"make_icon's picture", 1, Tool("make_icon"), {missing, "0", "0", "1", "1", "16", "icon.png"}, {}, dir.path(), 1},
      {"embed_bytes' input", 1, Tool("embed_bytes"), {missing, "out.cpp", "ns", "Name"}, {}, dir.path(), 1},
  };
  for (const Case& c : cases) {
    const ProgramRun run = testsupport::RunProgram({.program = c.program,
                                                    .args = c.args,
                                                    .directory = c.directory,
                                                    .environment = c.environment,
                                                    .argv0 = c.argv0});
    EXPECT_EQ(run.exit_code, c.code) << c.what << ": " << run.err;
    EXPECT_EQ(FirstRawByte(run.err), "") << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(kHostileQuoted), std::string::npos) << c.what << ": " << run.err;
    // 0: as many lines as the message takes, none of them split by the name.
    if (c.lines > 0) {
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.lines) << c.what << ": " << run.err;
    }
  }
}

}  // namespace
