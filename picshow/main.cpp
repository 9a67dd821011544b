// PICSHOW on the emulated PC: the machine of the PC_ADAPTER profile, the
// program's own image (or the image of FILE) loaded into it, run until it
// exits.
//
//   picshow [FILE]
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "pc/machine/dos_loader.h"
#include "pc/machine/machine.h"
#include "pc/machine/profile.h"
#include "picshow/image_layout.h"
#include "picshow/picshow.h"
#include "platform/command_line.h"
#include "platform/machine_console.h"
#include "platform/program_exit.h"
#include "platform/quote_text.h"
#include "platform/regular_file.h"
#include "platform/runner/program_runner.h"
#include "platform/settings.h"

namespace picshow {
// The built PICSHOW.EXE.
extern const std::span<const std::uint8_t> PictureImage;
}  // namespace picshow

namespace {

// A file that cannot be shown: not 0, 1 or 2, which the picture program
// itself answers with.
constexpr int kBadFileExitCode = 3;

// Prefixes the message with the program's name and hands back the exit code, so a caller can
// report and leave in one return statement.
int BadFile(const std::string& message) {
  // Through stdio: no iostreams in the programs (see command_line.cpp).
  std::fputs((platform::ProgramName() + ": " + message + "\n").c_str(), stderr);
  return kBadFileExitCode;
}

// The usage error and the out-of-memory handler in main take this record too. The exit codes
// listed in the text are typed by hand, so a change to kBadFileExitCode or to the codes in
// picshow.h has to be made here as well.
constexpr platform::CommandHelp kHelp{"picshow",
                                      R"(Usage: {} [--window | --terminal] [FILE] [--help | --version]
Shows its picture, 320x200 in 256 colours, on an emulated PC, waits for
any key and puts text mode back. With FILE, shows the picture of that
image instead (any picture program picture_builder makes). With a
desktop (DISPLAY or WAYLAND_DISPLAY set) it opens a window; otherwise it
draws in the terminal.

Options:
  --window     show it in a desktop window (as PC_DISPLAY=window)
  --terminal   show it in this terminal
  -h, --help   this help
  --version    the version

Settings (environment):
  PC_DISPLAY   terminal, window or headless (default: window with a
               desktop, else terminal); an option above wins over it
  PC_ADAPTER   the PC's video card: vga (default), ega, mcga, cga,
               hercules, mono or none
  PC_KEYS      the keys of a headless run
  PC_SNAPSHOT  write the picture as it stood at the key to this .png
  COLORTERM    truecolor or 24bit: 24-bit colour in the terminal
  TERM         the terminal's kind: 256 colours, or 16 for the 8/16-colour
               kinds

Exit codes:
  0    the picture was shown and a key pressed
  1    "No graphics card available", or no display
  2    "Inappropriate video card"
  3    FILE cannot be shown: missing, unreadable, not an MZ executable,
       or too short for a picture image
  64   an unknown option, or more than one FILE
  74   PC_SNAPSHOT could not be written
  78   a setting makes no sense: an unknown PC_DISPLAY or PC_ADAPTER, a
       PC_KEYS that does not parse
  255  Ctrl-C, the window closed, or the headless keys ran out
)",
                                      platform::kProgramUsageExit};

// Whatever can be refused without a machine is refused before RunProgram supplies a console: the
// command line, the file, the adapter name, the MZ header and the image's length. The fit in
// memory is left for the callback, since it takes the machine's own loader to tell.
int ShowPicture(int argc, char** argv) {
  // --help and --version first; any other option is refused.
  if (const auto answered = platform::AnswerCommandLine(argc, argv, kHelp, {"--window", "--terminal"}))
    return *answered;
  std::optional<platform::DisplayKind> chosen_display;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    // A later display option overwrites an earlier one. An argument that is no display option is
    // taken as FILE, and a second such argument is refused.
    if (const auto chosen = platform::DisplayOption(argv[i])) {
      chosen_display = chosen;
    } else if (file) {
      return platform::UsageError(kHelp, "takes one FILE at most");
    } else {
      file = argv[i];
    }
  }
  // Owns the file's bytes for the rest of the function. The span exe merely points at them, so
  // this vector must be declared out here and outlive the run.
  std::vector<std::uint8_t> file_bytes;
  std::span<const std::uint8_t> exe = picshow::PictureImage;
  if (file) {
    std::string why;
    auto bytes = platform::ReadRegularFile(file, pc::kMaxExecutableBytes, &why);
    if (!bytes) return BadFile(platform::QuoteText(file) + ": " + why);
    // The span is taken after the move, from the vector that keeps the bytes; it must not point
    // into the optional, which ends with this block.
    file_bytes = std::move(*bytes);
    exe = file_bytes;
  }

  std::string error;
  const platform::Settings settings = platform::ReadSettings(&error);
  const std::optional<pc::MachineProfile> profile = pc::FindMachineProfile(settings.adapter);
  if (!profile) {
    // A code of its own: 1 is the picture's "No graphics card available".
    std::fputs((platform::ProgramName() + ": PC_ADAPTER: unknown adapter " + platform::QuoteText(settings.adapter) +
                " (one of " + std::string(pc::MachineProfileNames()) + ")\n")
                   .c_str(),
               stderr);
    return platform::kExitBadSetting;
  }
  const std::string source = file ? platform::QuoteText(file) : "built-in image";
  // The offsets of image_layout.h count from the first byte after the MZ header, so the length
  // test below needs this image and not the whole file. A file of 4,000 bytes with a 64-byte
  // header leaves 3,936, which is under the 3,968 (0F80h) of the layout.
  const auto image = pc::ExecutableImage(exe, &error);
  if (!image) return BadFile(source + ": " + error);
  // From here on the header, palette, tables and working storage are known to lie inside the
  // image. Exactly 0F80h bytes pass although no picture data follows; the painter then stops at
  // its first read.
  if (image->size() < picshow::kDataStart) {
    return BadFile(source + ": too short for a picture image (" + std::to_string(image->size()) +
                   " bytes after the MZ header; the layout takes " + std::to_string(picshow::kDataStart) + ")");
  }
  // The callback borrows the profile, image and source name by reference; they are locals of this
  // function and stay alive until RunProgram returns.
  return platform::RunProgram(platform::ProgramKind::kPictureProgram, chosen_display, [&](platform::Console& console) {
    platform::MachineConsole display(console);
    pc::PcMachine pc(*profile, display);
    const std::optional<std::uint16_t> code_segment = pc.LoadProgram(*image);
    if (!code_segment)
      throw platform::ProgramExit{kBadFileExitCode,
                                  platform::ProgramName() + ": " + source + ": the image does not fit in memory\n"};
    // The length travels with the program because ReadImageByte measures against it: painting ends
    // there even if the header promises more lines.
    picshow::Program program{&pc, *code_segment, static_cast<std::uint32_t>(image->size())};
    return platform::RunOnMachine([&] { return picshow::RunPicshow(program); });
  });
}

}  // namespace

int main(int argc, char** argv) {
  return platform::CatchOutOfMemory(kHelp, [&] { return ShowPicture(argc, argv); });
}
