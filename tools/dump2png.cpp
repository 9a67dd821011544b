// dump2png: draws a text screen dump (the .txt form of PC_SNAPSHOT) as the
// VGA shows it, 640x400 through the PC font, and writes it as a PNG.
//   dump2png <screen.txt> <picture.png> [--blink-off]
// --blink-off draws the phase in which blinking characters are dark.
#include <cstdio>
#include <span>
#include <string>

#include "pc/text_picture.h"
#include "platform/command_line.h"
#include "platform/quote_text.h"
#include "platform/regular_file.h"
#include "platform/snapshot/png_file.h"
#include "platform/snapshot/snapshot.h"
#include "platform/vga_font_file.h"

namespace {

// Draw returns this result directly, so a failed check gives one message on stderr and exit code
// 1.
int Fail(const std::string& message) {
  std::fprintf(stderr, "dump2png: %s\n", message.c_str());
  return 1;
}

}  // namespace

namespace {

constexpr platform::CommandHelp kHelp{"dump2png",
                                      R"(Usage: {} SCREEN.txt PICTURE.png [--blink-off]
Draws a text screen dump (what PC_SNAPSHOT=name.txt writes: 25 lines of 80
four-digit hex cells) as the VGA shows it, 640x400 through the PC font.

  --blink-off   draw the phase in which blinking characters are dark

Reads the font /usr/share/consolefonts/default8x16.psf.gz (console-data).
Exit codes: 0 written, 1 unreadable or not a dump, 2 usage error.
)",
                                      platform::kToolUsageExit};

// Arguments, dump and font are checked in that order, and each failure ends the run. The picture
// is written only in the last step, so a bad dump or a missing font leaves an existing PNG as it
// was.
int Draw(int argc, char** argv) {
  if (const auto answered = platform::AnswerCommandLine(argc, argv, kHelp, {"--blink-off"})) return *answered;
  // The flag counts only as the third and last argument. Any other word there leaves this false
  // with argc at 4, which the next test turns away.
  const bool blink_off = argc == 4 && std::string(argv[3]) == "--blink-off";
  if (argc != 3 && !blink_off) return Fail("usage: dump2png <screen.txt> <picture.png> [--blink-off]");
  const std::string name = platform::QuoteText(argv[1]);
  std::string error;
  const auto file = platform::ReadRegularFile(argv[1], platform::kTextSnapshotBytes, &error);
  if (!file) return Fail(name + ": " + error);
  const auto bytes = platform::ParseTextSnapshot(std::string(file->begin(), file->end()));
  // Text that parses can still have the wrong size. The TextMemory below is told it has kTextBytes
  // bytes, so the count must match exactly before it is built.
  if (!bytes || bytes->size() != pc::kTextBytes) {
    return Fail(name + " is not a text screen dump (25 lines of 80 four-digit hex cells)");
  }
  const auto font = platform::LoadVgaFont(&error);
  if (!font) return Fail(error);
  const pc::TextMemory cells(reinterpret_cast<const std::uint8_t*>(bytes->data()), pc::kTextBytes);
  pc::TextLook look;
  // The flag asks for the dark phase and the field holds the lit one, hence the negation: without
  // the flag, blinking characters are drawn.
  look.blink_lit = !blink_off;
  if (!platform::WritePng(argv[2], pc::DrawTextPicture(cells, *font, look), &error)) return Fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return platform::CatchOutOfMemory(kHelp, [&] { return Draw(argc, argv); });
}
