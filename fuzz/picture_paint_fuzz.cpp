// The picture program's image with any header fields and any picture data,
// painted on every adapter the platform emulates. While it paints, the
// program must read nothing outside its own image and write nothing but the
// lines of its screen, inside the video memory of the mode it set, and its
// own working storage. On the VGA in its one-byte-a-dot mode, what it
// painted is compared line by line with the picture decoded here on its
// own: raw lines as they are, coded lines by the rule of the format (a byte
// of C0h or more is a run of its low six bits' count of the next byte).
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
#include "platform/machine_console.h"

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

  // The watch's own comparisons, run on every access, tell the fuzzer
  // nothing about the painter: left out of its coverage.
  __attribute__((no_sanitize("coverage"))) std::uint8_t ReadByte(std::uint16_t segment, std::uint16_t offset) override {
    if (armed_) {
      const std::uint32_t at = pc::LinearAddress(segment, offset);
      FUZZ_CHECK(at >= image_start_ && at - image_start_ < image_bytes_, "the painter read outside its image");
    }
    return pc_.ReadByte(segment, offset);
  }

  __attribute__((no_sanitize("coverage"))) void WriteByte(std::uint16_t segment, std::uint16_t offset,
                                                          std::uint8_t value) override {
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

// The lines the data holds whole, decoded apart from the painter; stops at
// the first line whose data runs out or whose last run would cross its end.
void CheckPaintedLines(pc::PcMachine& pc, const picshow::Program& program, const std::uint8_t* data, std::size_t size) {
  if (picshow::Get(program, picshow::kVideoSegment) != 0xA000) return;
  if (picshow::GetSigned(program, picshow::kScreenBytesPerLine) != 320) return;
  // One plane, or eight bits a dot: painted a byte a dot (two to four
  // planes go through the sequencer's map mask instead).
  const std::int16_t planes = picshow::GetSigned(program, picshow::kPlanes);
  if (planes != 1 && planes <= 4) return;
  const std::size_t bytes_per_line = picshow::Get(program, picshow::kBytesPerLine);
  if (bytes_per_line == 0 || bytes_per_line > 0x7FFF) return;
  const bool coded = picshow::Get(program, picshow::kEncoding) == picshow::kRunLengthEncoding;
  const std::uint16_t height = picshow::Get(program, picshow::kHeight);
  const int lines = std::min<int>(height, picshow::GetSigned(program, picshow::kScreenLines));
  const std::size_t shown = std::min<std::size_t>(bytes_per_line, 320);
  std::size_t at = 0;
  std::vector<std::uint8_t> line;
  for (int y = 0; y < lines; ++y) {
    line.clear();
    while (line.size() < bytes_per_line) {
      if (at >= size) return;
      std::uint8_t value = data[at++];
      std::size_t count = 1;
      if (coded && value >= 0xC0) {
        if (at >= size) return;
        count = value & 0x3F;
        value = data[at++];
      }
      if (line.size() + count > bytes_per_line) return;
      line.insert(line.end(), count, value);
    }
    const std::uint16_t offset = picshow::GetEntry(program, picshow::kLineOffsets, static_cast<std::uint16_t>(y));
    for (std::size_t x = 0; x < shown; ++x) {
      FUZZ_CHECK(pc.ReadByte(0xA000, static_cast<std::uint16_t>(offset + x)) == line[x],
                 "a painted dot differs from the picture's");
    }
  }
}

}  // namespace

// One emulated PC per profile for the whole process, reset before each
// input: building one costs a megabyte of fresh memory, far more than a
// painting does.
struct Station {
  platform::HeadlessConsole console;
  platform::MachineConsole display{console};
  pc::PcMachine pc;
  explicit Station(const pc::MachineProfile& profile) : pc(profile, display) {}
};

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

  static std::array<std::unique_ptr<Station>, kProfiles.size()> stations;
  auto& station = stations[data[0] % kProfiles.size()];
  if (!station) station = std::make_unique<Station>(*profile);
  pc::PcMachine& pc = station->pc;
  pc.Reset();
  const auto code_segment = pc.LoadProgram(image);
  FUZZ_CHECK(code_segment.has_value(), "a small image did not load");
  WatchedBus bus(pc, *profile);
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
  CheckPaintedLines(pc, program, data + kHeader, size - kHeader);
  return 0;
}
