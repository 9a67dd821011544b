// A picture program on a fresh emulated PC for the tests: a headless
// console, a machine of a profile, and a small image with the header
// fields and data a case wants, loaded as DOS would load it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine/dos_loader.h"
#include "pc/machine/machine.h"
#include "pc/machine/profile.h"
#include "picshow/image_layout.h"
#include "picshow/program_image.h"
#include "platform/headless/headless_console.h"
#include "platform/machine_console.h"
#include "tools/picture_builder.h"

namespace picshow_test {

struct PictureFields {
  std::uint16_t width = 320;
  std::uint16_t height = 200;
  std::uint16_t bytes_per_line = 320;
  std::uint16_t planes = 8;
  std::uint16_t encoding = 2;
};

inline pc::MachineProfile Profile(const std::string& name) { return pc::FindMachineProfile(name).value(); }

// The built layout (messages, tables, working storage) with the header
// fields and data replaced.
inline std::vector<std::uint8_t> MakeImage(const PictureFields& fields, const std::vector<std::uint8_t>& data) {
  platform::IndexedPicture blank;
  blank.width = tools::kPictureWidth;
  blank.height = tools::kPictureHeight;
  blank.indices.assign(static_cast<std::size_t>(blank.width * blank.height), 0);
  blank.palette.assign(pc::kPcTextColors.begin(), pc::kPcTextColors.end());
  const std::vector<std::uint8_t> exe = tools::BuildPictureProgram(blank, nullptr).value();
  std::vector<std::uint8_t> image(exe.begin() + tools::kExeHeaderBytes,
                                  exe.begin() + tools::kExeHeaderBytes + picshow::kDataStart);
  auto put = [&image](picshow::WordField field, std::uint16_t value) {
    image[field.offset] = static_cast<std::uint8_t>(value & 0xFF);
    image[field.offset + 1u] = static_cast<std::uint8_t>(value >> 8);
  };
  put(picshow::kWidth, fields.width);
  put(picshow::kHeight, fields.height);
  put(picshow::kBytesPerLine, fields.bytes_per_line);
  put(picshow::kPlanes, fields.planes);
  put(picshow::kEncoding, fields.encoding);
  // Grown then copied rather than inserted: GCC 12 sees a false bounds
  // fault in an inlined vector insert here.
  const std::size_t header_bytes = image.size();
  image.resize(header_bytes + data.size());
  std::copy(data.begin(), data.end(), image.begin() + static_cast<std::ptrdiff_t>(header_bytes));
  return image;
}

// Filled after the loaded image, so a painter that read past its end
// would show it.
inline constexpr std::uint8_t kBeyondImage = 0x77;

struct Rig {
  explicit Rig(const pc::MachineProfile& profile, const std::vector<std::uint8_t>& image = MakeImage({}, {}),
               std::vector<std::uint8_t> keys = {'x'})
      : console(std::move(keys)), pc(std::make_unique<pc::PcMachine>(profile, display)) {
    program.pc = pc.get();
    program.code_segment = pc->LoadProgram(image).value();
    program.image_bytes = static_cast<std::uint32_t>(image.size());
    const std::uint32_t end = pc::LinearAddress(program.code_segment, 0) + program.image_bytes;
    for (std::uint32_t at = end; at < end + 0x2000; ++at) {
      pc->WriteByte(static_cast<std::uint16_t>(at >> 4), static_cast<std::uint16_t>(at & 0xF), kBeyondImage);
    }
  }

  std::uint16_t Word(picshow::WordField field) const { return picshow::Get(program, field); }
  std::uint8_t VideoByte(std::uint16_t segment, std::uint16_t offset) { return pc->ReadByte(segment, offset); }

  platform::HeadlessConsole console;
  platform::MachineConsole display{console};
  std::unique_ptr<pc::PcMachine> pc;
  picshow::Program program;
};

}  // namespace picshow_test
