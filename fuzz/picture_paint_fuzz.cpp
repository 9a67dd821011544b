// The picture program's image with any header fields and any picture data,
// painted on every adapter the platform emulates. While it paints, the
// program must read nothing outside its own image and write nothing but the
// lines of its screen, inside the video memory of the mode it set, and its
// own working storage.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "pc/machine/machine.h"
#include "pc/machine/profile.h"
#include "picshow/detect_adapter.h"
#include "picshow/display_modes.h"
#include "picshow/paint_picture.h"
#include "platform/headless/headless_console.h"

namespace {

constexpr std::array<std::string_view, 7> kProfiles = {"vga", "ega", "mcga", "cga", "hercules", "mono", "none"};

// Passes everything on to the machine and, once armed, checks every memory
// access of the painter.
class WatchedBus final : public pc::PcBus {
 public:
  WatchedBus(pc::PcMachine& pc, const pc::MachineProfile& profile) : pc_(pc), profile_(profile) {}

  __attribute__((noinline, no_sanitize("coverage"))) void Arm(const picshow::Program& program) {
    image_start_ = pc::LinearAddress(program.code_segment, 0);
    image_bytes_ = program.image_bytes;
    storage_start_ = pc::LinearAddress(program.code_segment, picshow::kWorkingStorage);
    video_segment_ = picshow::Get(program, picshow::kVideoSegment);
    screen_bytes_ = picshow::GetSigned(program, picshow::kScreenBytesPerLine);
    const std::int16_t lines = picshow::GetSigned(program, picshow::kScreenLines);
    FUZZ_CHECK(lines >= 0 && lines <= picshow::kLineOffsets.count, "a line table longer than its storage");
    // The offsets the screen's lines cover, one byte each.
    std::memset(on_a_line_.data(), 0, on_a_line_.size());
    for (std::uint16_t y = 0; y < static_cast<std::uint16_t>(lines); ++y) {
      const std::size_t start = picshow::GetEntry(program, picshow::kLineOffsets, y);
      const std::size_t length = std::min<std::size_t>(std::max(screen_bytes_, 0), on_a_line_.size() - start);
      std::memset(on_a_line_.data() + start, 1, length);
    }
    armed_ = true;
  }

  std::uint8_t In(std::uint16_t port) override { return pc_.In(port); }
  void Out(std::uint16_t port, std::uint8_t value) override { pc_.Out(port, value); }
  void Interrupt(std::uint8_t vector, pc::CpuRegisters& registers) override { pc_.Interrupt(vector, registers); }
  void DisableInterrupts() override { pc_.DisableInterrupts(); }
  void EnableInterrupts() override { pc_.EnableInterrupts(); }

  std::uint8_t ReadByte(std::uint16_t segment, std::uint16_t offset) override {
    if (armed_) {
      const std::uint32_t at = pc::LinearAddress(segment, offset);
      FUZZ_CHECK(at >= image_start_ && at - image_start_ < image_bytes_, "the painter read outside its image");
    }
    return pc_.ReadByte(segment, offset);
  }

  void WriteByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) override {
    if (armed_) CheckWrite(segment, offset);
    pc_.WriteByte(segment, offset, value);
  }

 private:
  __attribute__((noinline, no_sanitize("coverage"))) void CheckWrite(std::uint16_t segment, std::uint16_t offset) {
    const std::uint32_t at = pc::LinearAddress(segment, offset);
    if (at >= storage_start_ && at - storage_start_ < picshow::kWorkingStorageBytes) return;
    FUZZ_CHECK(segment == video_segment_, "the painter wrote outside the video segment");
    FUZZ_CHECK(offset < VideoMemoryBytes(), "the painter wrote past the adapter's video memory");
    FUZZ_CHECK(on_a_line_[offset] != 0, "the painter wrote outside the screen's lines");
  }

  // What memory answers at the mode's segment on this adapter.
  std::uint32_t VideoMemoryBytes() const {
    switch (video_segment_) {
      case 0xA000:
        return profile_.planar_memory || profile_.dac ? 0x10000 : 0;
      case 0xB000:
        return profile_.mono_memory_bytes;
      case 0xB800:
        return profile_.colour_memory_bytes;
      default:
        return 0;
    }
  }

  pc::PcMachine& pc_;
  const pc::MachineProfile& profile_;
  bool armed_ = false;
  std::uint32_t image_start_ = 0;
  std::uint32_t image_bytes_ = 0;
  std::uint32_t storage_start_ = 0;
  std::uint16_t video_segment_ = 0;
  std::int32_t screen_bytes_ = 0;
  std::array<std::uint8_t, 0x10000> on_a_line_{};
};

void PutWord(std::vector<std::uint8_t>& image, picshow::WordField field, const std::uint8_t* from) {
  image[field.offset] = from[0];
  image[field.offset + 1u] = from[1];
}

}  // namespace

// Every run builds a whole emulated PC, whose memory is too big for ASan's
// quarantine to hold many of; recycling it at once halves the time a run
// takes. The painter frees nothing, so no use after free is missed.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=0"; }

// Input: a profile byte; Width, Height, BytesPerLine, Planes and Encoding as
// little-endian words; then the picture data, placed at the data start.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 11;
  if (size < kHeader) return 0;
  const auto profile = pc::FindMachineProfile(kProfiles[data[0] % kProfiles.size()]);
  FUZZ_CHECK(profile.has_value(), "a profile went missing");

  std::vector<std::uint8_t> image(picshow::kDataStart, 0);
  image[picshow::kWorkingStorage] = 0xFF;
  image[picshow::kWorkingStorage + 1u] = 0xFF;
  PutWord(image, picshow::kWidth, data + 1);
  PutWord(image, picshow::kHeight, data + 3);
  PutWord(image, picshow::kBytesPerLine, data + 5);
  PutWord(image, picshow::kPlanes, data + 7);
  PutWord(image, picshow::kEncoding, data + 9);
  image.insert(image.end(), data + kHeader, data + size);

  platform::HeadlessConsole console;
  auto pc = std::make_unique<pc::PcMachine>(*profile, console);
  const auto code_segment = pc->LoadProgram(image);
  FUZZ_CHECK(code_segment.has_value(), "a small image did not load");
  WatchedBus bus(*pc, *profile);
  picshow::Program program{&bus, *code_segment, static_cast<std::uint32_t>(image.size())};

  picshow::WorkOutDataStart(program);
  // Detection depends on the adapter alone and polls for up to a timer
  // tick: done once per profile, which keeps the fuzzer on the painting.
  static std::array<std::optional<std::uint16_t>, kProfiles.size()> detected;
  auto& known = detected[data[0] % kProfiles.size()];
  if (!known) known = picshow::DetectAdapter(program);
  const std::uint16_t kind = *known;
  if (kind == picshow::kNoAdapter) return 0;
  picshow::Set(program, picshow::kAdapterKind, kind);
  if (!picshow::SetUpMode(program)) return 0;
  bus.Arm(program);
  picshow::PaintPicture(program);
  return 0;
}
