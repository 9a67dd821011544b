// PICSHOW on the emulated PC: the machine of the PC_ADAPTER profile, the
// program's own image loaded into it, run until it exits.
#include <cstdint>
#include <iostream>
#include <span>

#include "pc/machine/dos_loader.h"
#include "pc/machine/machine.h"
#include "pc/machine/profile.h"
#include "picshow/picshow.h"
#include "platform/program_exit.h"
#include "platform/program_runner.h"
#include "platform/settings.h"

namespace picshow {
// The built PICSHOW.EXE.
extern const std::span<const std::uint8_t> PictureImage;
}  // namespace picshow

int main() {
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
