// The picture program on the emulated PC: detection, mode set-up and
// painting of the built image from start to the key wait, and turning a
// mode's video memory into the picture the display shows.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "pc/machine/dos_loader.h"
#include "pc/machine/machine.h"
#include "pc/machine/video_bios.h"
#include "pc/machine/video_picture.h"
#include "picshow/detect_adapter.h"
#include "picshow/display_modes.h"
#include "picshow/paint_picture.h"
#include "platform/headless/headless_console.h"
#include "platform/machine_console.h"

namespace {

// Gives an empty vector when ExecutableImage yields no image, which the caller takes as the sign
// to skip.
std::vector<std::uint8_t> BuiltImage() {
  std::ifstream in(PICSHOW_IMAGE, std::ios::binary);
  const std::vector<std::uint8_t> exe((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto image = pc::ExecutableImage(exe, nullptr);
  return image ? std::vector<std::uint8_t>(image->begin(), image->end()) : std::vector<std::uint8_t>{};
}

// The file is read once, before the loop, but each iteration builds a new machine, so its
// construction and the program load are part of the measured time.
void BM_ShowBuiltPicture(benchmark::State& state) {
  const std::vector<std::uint8_t> image = BuiltImage();
  if (image.empty()) {
    state.SkipWithError("no PICSHOW.EXE");
    return;
  }
  platform::HeadlessConsole console;
  platform::MachineConsole display(console);
  for (auto _ : state) {
    pc::PcMachine pc(pc::FindMachineProfile("vga").value(), display);
    picshow::Program program{&pc, pc.LoadProgram(image).value(), static_cast<std::uint32_t>(image.size())};
    picshow::WorkOutDataStart(program);
    // The detected kind is stored in the program's own data before SetUpMode and PaintPicture run
    // on that program.
    picshow::Set(program, picshow::kAdapterKind, picshow::DetectAdapter(program));
    picshow::SetUpMode(program);
    picshow::PaintPicture(program);
    // Reading a byte of video memory keeps the painting from being optimised away.
    benchmark::DoNotOptimize(pc.video().planes.planes[0][0]);
  }
  // One item is one pixel: 320 * 200 gives 64000 an iteration.
  state.SetItemsProcessed(state.iterations() * 320 * 200);
}
BENCHMARK(BM_ShowBuiltPicture)->Unit(benchmark::kMillisecond);

// The mode is set once, outside the loop, so only the conversion by PictureOfVideo is timed.
void BM_PictureOfMode(benchmark::State& state) {
  platform::HeadlessConsole console;
  platform::MachineConsole display(console);
  pc::PcMachine pc(pc::FindMachineProfile("vga").value(), display);
  pc::SetVideoMode(pc.video(), static_cast<std::uint8_t>(state.range(0)));
  std::int64_t pixels = 0;
  for (auto _ : state) {
    const auto frame = pc::PictureOfVideo(pc.video());
    // Counts the pixels the frame really holds, so modes of different sizes compare by pixel rate;
    // no frame adds 0.
    pixels += frame ? static_cast<std::int64_t>(frame->pixels.size()) : 0;
    benchmark::DoNotOptimize(frame);
  }
  state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_PictureOfMode)->Arg(0x13)->Arg(0x12)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
