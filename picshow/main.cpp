// PICSHOW on the emulated PC: the machine of the PC_ADAPTER profile, the
// program's own image loaded into it, run until it exits.
#include <cstdint>
#include <iostream>
#include <span>

#include "pc/machine/dos_loader.h"
#include "pc/machine/machine.h"
#include "pc/machine/profile.h"
#include "picshow/picshow.h"
#include "platform/command_line.h"
#include "platform/program_exit.h"
#include "platform/program_runner.h"
#include "platform/settings.h"

namespace picshow {
// The built PICSHOW.EXE.
extern const std::span<const std::uint8_t> PictureImage;
}  // namespace picshow

namespace {

constexpr platform::CommandHelp kHelp{"picshow", R"(Usage: picshow [--help | --version]
Shows its picture, 320x200 in 256 colours, on an emulated PC, waits for
any key and puts text mode back. With a desktop (DISPLAY or
WAYLAND_DISPLAY set) it opens a window; otherwise it draws in the
terminal.

Settings (environment):
  PC_DISPLAY   terminal, window or headless (default: window with a
               desktop, else terminal)
  PC_ADAPTER   the PC's video card: vga (default), ega, cga, hercules,
               mono or none
  PC_KEYS      the keys of a headless run
  PC_SNAPSHOT  write the picture as it stood at the key to this .png
  COLORTERM    truecolor or 24bit: 24-bit colour in the terminal
  TERM         the terminal's kind: 256 colours, or 16 for the 8/16-colour
               kinds

Exit codes:
  0    the picture was shown and a key pressed
  1    "No graphics card available", or no display
  2    "Inappropriate video card"
  64   an unknown argument
  255  Ctrl-C, the window closed, or the headless keys ran out
)",
                                      platform::kProgramUsageExit};

}  // namespace

int main(int argc, char** argv) {
  // --help and --version first; any other argument is refused.
  if (const auto answered = platform::AnswerCommandLine(argc, argv, kHelp)) return *answered;
  if (argc > 1) return platform::UsageError(kHelp, "takes no arguments, only --help or --version");
  std::string error;
  const platform::Settings settings = platform::ReadSettings(&error);
  const std::optional<pc::MachineProfile> profile = pc::FindMachineProfile(settings.adapter);
  if (!profile) {
    std::cerr << "picshow: PC_ADAPTER: unknown adapter \"" << settings.adapter << "\" (one of "
              << pc::MachineProfileNames() << ")\n";
    return 1;
  }
  const auto image = pc::ExecutableImage(picshow::PictureImage, &error);
  if (!image) {
    std::cerr << "picshow: built-in image: " << error << "\n";
    return 1;
  }
  return platform::RunProgram("picshow", platform::ProgramKind::kPictureProgram, [&](platform::Console& console) {
    pc::PcMachine pc(*profile, console);
    const std::optional<std::uint16_t> code_segment = pc.LoadProgram(*image);
    if (!code_segment) throw platform::ProgramExit{1, "picshow: the image does not fit in memory\n"};
    picshow::Program program{&pc, *code_segment, static_cast<std::uint32_t>(image->size())};
    return picshow::RunPicshow(program);
  });
}
