// PICSHOW.EXE on an independent PC: every case runs the 8086 display
// program in DOSBox and `picshow FILE` on our emulated PC with the
// matching adapter, and the two must agree on the picture pixel for pixel
// (DOSBox's own screenshot), the message bytes and the exit code. The
// cases run in parallel, each DOSBox on an Xvfb of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <semaphore>
#include <sstream>
#include <thread>

#include "platform/snapshot/png_file.h"
#include "tests/made_pictures.h"
#include "tests/support/dosbox_driver.h"
#include "tests/support/run_program.h"
#include "tools/picture_builder.h"
#include "tools/scene_render.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------------
// The pictures.

// A small hash, so patterns get single pixels that break up the runs.
unsigned Noise(int x, int y) { return static_cast<unsigned>(x * 7919 + y * 104729) * 2654435761u >> 24; }

platform::IndexedPicture Pattern(int width, int height, std::vector<std::uint32_t> palette,
                                 int (*index_of)(int x, int y)) {
  platform::IndexedPicture picture;
  picture.width = width;
  picture.height = height;
  picture.palette = std::move(palette);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.indices.push_back(static_cast<std::uint8_t>(index_of(x, y)));
  }
  return picture;
}

// Components on both sides of each EGA level boundary (33h/34h, 77h/78h,
// BBh/BCh), so the palette registers are checked against DOSBox's mapping.
const std::vector<std::uint32_t> kBoundaryColours = {0x000000, 0x330000, 0x340000, 0x770000, 0x780000, 0xBB0000,
                                                     0xBC0000, 0x00FF00, 0x0034BC, 0x787878, 0xBBBB33, 0x55AAFF,
                                                     0xFFFFFF, 0x123456, 0xABCDEF, 0xFF8000};

platform::IndexedPicture SixteenColours(int width, int height) {
  return Pattern(width, height, kBoundaryColours, [](int x, int y) {
    const int stripe = ((x + y) / 24 + y / 60) % 16;
    return Noise(x, y) % 13 == 0 ? stripe ^ 5 : stripe;
  });
}

platform::IndexedPicture EightColours() {
  return Pattern(320, 480, {kBoundaryColours.begin(), kBoundaryColours.begin() + 8},
                 [](int x, int y) { return (x / 40 + y / 60 + (Noise(x, y) % 17 == 0)) % 8; });
}

platform::IndexedPicture FourColours() {
  return Pattern(640, 320, {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF},
                 [](int x, int y) { return (x / 80 + y / 40 + (Noise(x, y) % 11 == 0)) % 4; });
}

platform::IndexedPicture TwoColours() {
  return Pattern(720, 348, {0x000000, 0xFFFFFF}, [](int x, int y) {
    const int dx = x - 360;
    const int dy = (y - 174) * 2;
    return static_cast<int>(((dx * dx + dy * dy) / 900) % 3 == 0 || (x / 8 + y / 6) % 7 == 0 || Noise(x, y) % 29 == 0);
  });
}

Bytes Build(const platform::IndexedPicture& picture, int planes, bool raw) {
  std::string error;
  auto exe = tools::BuildPictureProgram(picture, tools::PictureForm{planes, raw}, &error);
  EXPECT_TRUE(exe) << error;
  return exe.value_or(Bytes{});
}

std::vector<std::uint32_t> TextPalette() { return {pc::kPcTextColors.begin(), pc::kPcTextColors.end()}; }

// Byte-per-pixel lines of 16 written by hand: a count-0 run, C1h C0h, a
// literal as a line's last byte, a run of 63 that starts 15 bytes before
// a line end, and data that ends inside line 4 of 6.
Bytes HandMadeBytes() {
  const Bytes data = {0xC5, 0x07, 0x0A, 0x0B, 0x0C, 0xC0, 0x09, 0xC8, 0x0E,                          // 5 + 3 + 0 + 8
                      0xC1, 0xC0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,  //
                      0x0C, 0x0D, 0x0E, 0x0F,                                                        // 1 + 15
                      0x0F, 0xFF, 0x0C,                                // 1 + 63, cut at 16
                      0xC4, 0x01, 0xC4, 0x02, 0xC4, 0x03, 0xC4, 0x04,  // 16
                      0x05, 0x05, 0xC3, 0x0E};                         // ends at 5 of 16
  return tools::AssemblePictureProgram({16, 6, 16, 8, 2}, TextPalette(), data);
}

// Four planes of 64 pixels (plane lines of 8 bytes) by hand: runs that
// pass the end of a plane line, and Height 0, so painting goes on until
// the data runs out inside line 2.
Bytes HandMadePlanes() {
  const Bytes data = {0xC9, 0xFF, 0xC4, 0x0F, 0xC4, 0xF0, 0x00, 0xC7, 0xAA, 0xC0, 0x11, 0xC8, 0x55,  // line 0
                      0xFF, 0x81, 0xC8, 0x3C, 0xC8, 0x3C, 0xC8, 0x3C,                                // line 1
                      0xC8, 0x66, 0xC2, 0x99, 0x18};  // line 2, plane 1 ends early
  return tools::AssemblePictureProgram({64, 0, 8, 4, 2}, kBoundaryColours, data);
}

// A maker's PNG through the picture builder itself, as a maker runs it.
Bytes BuiltByTheTool(const std::string& png, const std::vector<std::string>& options) {
  const testsupport::TempTree folder;
  std::string error;
  const bool written = png == "own colours"
                           ? platform::WriteIndexedPng(folder / "in.png", made_pictures::OwnColours(320, 200), &error)
                           : platform::WritePng(folder / "in.png", made_pictures::Photo(320, 200), &error);
  EXPECT_TRUE(written) << error;
  std::vector<std::string> args = {"build"};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {folder / "in.png", folder / "P.EXE"});
  const testsupport::ProgramRun built = testsupport::RunProgram({PICTURE_BUILDER, args});
  EXPECT_EQ(built.exit_code, 0) << png << ": " << built.err;
  return ReadFile(folder / "P.EXE");
}

std::map<std::string, Bytes> Images() {
  const platform::IndexedPicture scene = tools::RenderScene();
  return {
      {"256 colours of its own", BuiltByTheTool("own colours", {})},
      {"photo in 256 colours", BuiltByTheTool("photo", {"--dither"})},
      {"photo in 16 colours", BuiltByTheTool("photo", {"--planes", "4", "--dither"})},
      {"PICSHOW.EXE", ReadFile(PICTURE_IMAGE)},
      {"scene, raw", Build(scene, 8, true)},
      {"16 colours 640x480", Build(SixteenColours(640, 480), 4, false)},
      {"16 colours 640x480, raw", Build(SixteenColours(640, 480), 4, true)},
      {"16 colours 800x480", Build(SixteenColours(800, 480), 4, false)},
      {"8 colours 320x480", Build(EightColours(), 3, false)},
      {"4 colours 640x320", Build(FourColours(), 2, false)},
      {"2 colours 720x348", Build(TwoColours(), 1, false)},
      {"2 colours 720x348, raw", Build(TwoColours(), 1, true)},
      {"bytes by hand", HandMadeBytes()},
      {"planes by hand", HandMadePlanes()},
  };
}

// ---------------------------------------------------------------------
// The two machines.

struct MatrixCase {
  const char* image;
  const char* machine;  // DOSBox's
  const char* adapter;  // PC_ADAPTER of the same hardware
  // Where DOSBox's machine is not the hardware it stands for, and the
  // program rightly goes another way on it: why. DOSBox must then still
  // end with our exit code and message, its screen in text throughout.
  const char* dosbox_differs = nullptr;
  // DOSBox has no MCGA: its VGA with MCGABIOS.COM resident, whose BIOS
  // then reports the MCGA's modes, stands in for one.
  bool mcga_bios = false;
};

// A CGA decodes B8000h-BFFFFh only, and nothing answers at B0000h or at
// port 3BAh, so the memory test finds nothing at B000h and the machine is
// a CGA. DOSBox's cga machine keeps ordinary RAM at B000h and reads FFh
// (bit 7 set) at port 3BAh, so the program rightly takes it for a
// Hercules card: it paints into that RAM, which nothing shows.
constexpr const char* kDosboxCgaHasRamAtB000 = "DOSBox's CGA has RAM at B000h";

const MatrixCase kCases[] = {
    {"PICSHOW.EXE", "vgaonly", "vga"},  // mode 13h
    {"PICSHOW.EXE", "svga_s3", "vga"},
    {"PICSHOW.EXE", "ega", "ega"},  // refused: 256 colours
    {"PICSHOW.EXE", "cga", "cga"},
    {"PICSHOW.EXE", "hercules", "hercules"},
    {"scene, raw", "vgaonly", "vga"},
    {"16 colours 640x480", "vgaonly", "vga"},  // mode 12h
    {"16 colours 640x480", "ega", "ega"},      // mode 10h: 350 of the 480 lines
    {"16 colours 640x480", "cga", "cga"},      // refused
    {"16 colours 640x480", "hercules", "hercules"},
    {"16 colours 640x480, raw", "vgaonly", "vga"},
    {"16 colours 800x480", "vgaonly", "vga"},  // clipped at 80 of 100 bytes
    {"8 colours 320x480", "vgaonly", "vga"},
    {"8 colours 320x480", "ega", "ega"},
    {"4 colours 640x320", "vgaonly", "vga"},
    {"4 colours 640x320", "ega", "ega"},
    {"2 colours 720x348", "vgaonly", "vga"},
    {"2 colours 720x348", "ega", "ega"},
    {"2 colours 720x348", "cga", "cga", kDosboxCgaHasRamAtB000},  // mode 06h here
    {"2 colours 720x348", "vgaonly", "mcga", nullptr, true},      // so mode 06h here
    {"16 colours 640x480", "vgaonly", "mcga", nullptr, true},     // refused
    {"2 colours 720x348", "hercules", "hercules"},
    {"2 colours 720x348, raw", "hercules", "hercules"},
    {"bytes by hand", "vgaonly", "vga"},
    {"planes by hand", "vgaonly", "vga"},
    {"planes by hand", "ega", "ega"},
    {"256 colours of its own", "vgaonly", "vga"},  // entries 0-15 not the text colours
    {"256 colours of its own", "svga_s3", "vga"},
    {"photo in 256 colours", "vgaonly", "vga"},
    {"photo in 256 colours", "svga_s3", "vga"},
    {"photo in 16 colours", "vgaonly", "vga"},
    {"photo in 16 colours", "ega", "ega"},
};

// What a text screen of each machine comes out as in a DOSBox screenshot.
const std::map<std::string, std::pair<int, int>> kTextScreens = {
    {"vgaonly", {720, 400}}, {"svga_s3", {640, 400}},  {"ega", {640, 350}},
    {"cga", {640, 400}},     {"hercules", {640, 350}},
};

// DOSBox's vgaonly machine draws in 16-bit colour, 5 bits of red and
// blue and 6 of green, so its screenshots round the DAC's 6-bit red and
// blue; a VGA's DAC drives all three guns with 6 bits, as ours does. The
// same rounding applied to ours makes the two comparable (svga_s3 draws
// through an 8-bit palette and is compared as it is).
pc::PixelFrame SixteenBitColour(pc::PixelFrame frame) {
  for (std::uint32_t& pixel : frame.pixels) {
    const std::uint32_t red = (pixel >> 19) & 0x1F;
    const std::uint32_t green = (pixel >> 10) & 0x3F;
    const std::uint32_t blue = (pixel >> 3) & 0x1F;
    pixel = (((red << 3) | (red >> 2)) << 16) | (((green << 2) | (green >> 4)) << 8) | ((blue << 3) | (blue >> 2));
  }
  return frame;
}

struct OurRun {
  std::string output;
  int exit_code = -1;
  std::optional<pc::PixelFrame> picture;
};

OurRun RunPicshow(const std::string& exe_path, const std::string& adapter, const std::string& folder) {
  const std::string snapshot = folder + "/ours.png";
  // A space as the key, as DOSBox is given one; never in a window.
  const testsupport::ProgramRun ran = testsupport::RunProgram({PICSHOW_PROGRAM,
                                                               {exe_path},
                                                               {},
                                                               {{"DISPLAY", ""},
                                                                {"PC_DISPLAY", "headless"},
                                                                {"PC_KEYS", " "},
                                                                {"PC_ADAPTER", adapter},
                                                                {"PC_SNAPSHOT", snapshot}}});
  OurRun run;
  run.output = ran.out;
  run.exit_code = ran.exit_code;
  if (run.exit_code == 0) run.picture = platform::ReadPng(snapshot, nullptr);
  return run;
}

std::string Printable(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return "\"" + out + "\"";
}

// Where the two pictures first differ, and how many pixels do.
std::string Difference(const pc::PixelFrame& dosbox, const pc::PixelFrame& ours) {
  const std::optional<pc::PixelFrame> shrunk = testsupport::ShrinkToSize(dosbox, ours.width, ours.height);
  std::ostringstream out;
  if (!shrunk) {
    out << "DOSBox showed " << dosbox.width << "x" << dosbox.height << ", ours is " << ours.width << "x" << ours.height;
    return out.str();
  }
  int differing = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
    if (shrunk->pixels[i] != ours.pixels[i] && differing++ == 0) first = i;
  }
  if (differing == 0) return {};
  char text[160];
  std::snprintf(text, sizeof text, "%d pixels differ, the first at (%zu, %zu): DOSBox %06X, ours %06X", differing,
                first % static_cast<std::size_t>(ours.width), first / static_cast<std::size_t>(ours.width),
                shrunk->pixels[first], ours.pixels[first]);
  return text;
}

std::string Name(const MatrixCase& c) {
  return std::string(c.image) + " on " + c.machine + " (PC_ADAPTER=" + c.adapter + ")";
}

struct CaseResult {
  std::string problems;  // empty when DOSBox and ours agree
  std::string cannot_run;
  std::string folder;
};

CaseResult RunCase(const MatrixCase& c, const Bytes& exe, const std::string& folder) {
  CaseResult result;
  result.folder = folder;
  fs::create_directories(folder + "/ours");
  const std::string exe_path = folder + "/ours/P.EXE";
  {
    std::ofstream out(exe_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(exe.data()), static_cast<std::streamsize>(exe.size()));
  }
  const OurRun ours = RunPicshow(exe_path, c.adapter, folder + "/ours");

  std::optional<pc::PixelFrame> expected = ours.picture;
  if (expected && std::string(c.machine) == "vgaonly") expected = SixteenBitColour(*expected);
  testsupport::DosboxCase dos_case{exe, c.machine, nullptr, nullptr};
  if (c.mcga_bios) {
    dos_case.files.emplace_back("MCGABIOS.COM", ReadFile(MCGA_BIOS));
    dos_case.before = "MCGABIOS.COM";
  }
  const auto text = kTextScreens.at(c.machine);
  dos_case.text_shown = [text](const pc::PixelFrame& shot) {
    return shot.width == text.first && shot.height == text.second;
  };
  if (c.dosbox_differs) {
    dos_case.picture_shown = dos_case.text_shown;
  } else if (expected) {
    dos_case.picture_shown = [expected](const pc::PixelFrame& shot) { return Difference(shot, *expected).empty(); };
  }
  const testsupport::DosboxRun dosbox = testsupport::RunInDosbox(dos_case, folder + "/dosbox");
  if (!dosbox.cannot_run.empty()) {
    result.cannot_run = dosbox.cannot_run;
    return result;
  }
  std::ostringstream problems;
  if (!dosbox.failure.empty()) problems << "\n  DOSBox: " << dosbox.failure;
  if (dosbox.exit_code != ours.exit_code) {
    problems << "\n  exit code: DOSBox " << dosbox.exit_code << ", ours " << ours.exit_code;
  }
  if (dosbox.output != ours.output) {
    problems << "\n  output: DOSBox " << Printable(dosbox.output) << ", ours " << Printable(ours.output);
  }
  if (c.dosbox_differs) {
    if (!dosbox.picture || !dos_case.text_shown(*dosbox.picture)) {
      problems << "\n  " << c.dosbox_differs << ", so its screen should have stayed in text";
    }
  } else if (ours.picture) {
    if (!dosbox.picture) {
      problems << "\n  picture: DOSBox gave no screenshot";
    } else if (const std::string difference = Difference(*dosbox.picture, *expected); !difference.empty()) {
      problems << "\n  picture: " << difference;
    }
  } else if (ours.exit_code == 0) {
    problems << "\n  ours wrote no snapshot";
  }
  if (!dosbox.after_exit) {
    problems << "\n  after the exit: no screenshot";
  } else if (dosbox.after_exit->width != text.first || dosbox.after_exit->height != text.second) {
    problems << "\n  after the exit: DOSBox shows " << dosbox.after_exit->width << "x" << dosbox.after_exit->height
             << ", not its " << text.first << "x" << text.second << " text screen";
  }
  result.problems = problems.str();
  // For the README: ZAVOVU_DOSBOX_SHOTS=DIR keeps both pictures of every
  // case that showed one.
  if (const char* shots = std::getenv("ZAVOVU_DOSBOX_SHOTS"); shots && dosbox.picture && ours.picture) {
    std::string slug = std::string(c.image) + "-" + c.machine;
    for (char& ch : slug) {
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '-';
    }
    platform::WritePng(std::string(shots) + "/" + slug + "-dosbox.png", *dosbox.picture, nullptr);
    platform::WritePng(std::string(shots) + "/" + slug + "-picshow.png", *ours.picture, nullptr);
  }
  return result;
}

TEST(DosboxMatrix, TheDisplayProgramPaintsWhatPicshowPaints) {
  if (const std::string missing = testsupport::DosboxMissing(); !missing.empty()) GTEST_SKIP() << missing;
  const std::map<std::string, Bytes> images = Images();
  for (const auto& [name, exe] : images) ASSERT_FALSE(exe.empty()) << name;
  ASSERT_FALSE(ReadFile(MCGA_BIOS).empty()) << MCGA_BIOS;
  char base_template[] = "/tmp/zavovu-dosbox-XXXXXX";
  ASSERT_NE(mkdtemp(base_template), nullptr);
  const std::string base = base_template;

  // Each DOSBox runs its CPU flat out (cycles=max): about one core each,
  // so a quarter of the processors leaves the other tests room.
  const unsigned parallel = std::max(2u, std::thread::hardware_concurrency() / 4);
  std::counting_semaphore<64> slots(std::min(parallel, 64u));
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::future<CaseResult>> runs;
  // A failed case says so as soon as it ends, so its report is there even
  // if something later holds the test up past its time limit.
  std::mutex report_lock;
  int n = 0;
  for (const MatrixCase& c : kCases) {
    const std::string folder = base + "/" + std::to_string(n++) + "-" + c.machine;
    const Bytes& exe = images.at(c.image);
    runs.push_back(std::async(std::launch::async, [&slots, &report_lock, &c, &exe, folder] {
      slots.acquire();
      CaseResult result = RunCase(c, exe, folder);
      slots.release();
      if (!result.problems.empty()) {
        const std::lock_guard<std::mutex> hold(report_lock);
        std::cout << "DOSBox matrix: " << Name(c) << " failed, files in " << result.folder << ":" << result.problems
                  << std::endl;
      }
      return result;
    }));
  }
  std::vector<CaseResult> results;
  for (auto& run : runs) results.push_back(run.get());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "DOSBox matrix: " << std::size(kCases) << " cases in " << seconds << " s, " << parallel
            << " at a time\n";

  bool all_passed = true;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const MatrixCase& c = kCases[i];
    if (!results[i].cannot_run.empty()) GTEST_SKIP() << "DOSBox cannot run here: " << results[i].cannot_run;
    EXPECT_EQ(results[i].problems, "") << Name(c) << ", files in " << results[i].folder << ":" << results[i].problems;
    all_passed = all_passed && results[i].problems.empty();
  }
  if (all_passed) fs::remove_all(base);
}

}  // namespace
