// The picture builder: the layout it writes, its run-length coding, the
// colours it fits, PCX input, extraction, and the round trip through the
// painter on the emulated PC.
#include "tools/picture_builder.h"

#include <gtest/gtest.h>

#include "pc/machine/video_picture.h"
#include "picshow/detect_adapter.h"
#include "picshow/display_modes.h"
#include "picshow/paint_picture.h"
#include "tests/made_pictures.h"
#include "tests/picshow_rig.h"
#include "tools/pcx_file.h"
#include "tools/scene_render.h"

namespace picshow_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The cases fix the coding byte by byte. A code byte is C0h plus a count of 1 to 63, and the value
// to repeat follows it, so C4h 05h is four pixels of 05h. A lone pixel of C0h or more needs a code
// too, since a reader would take the bare value for a count.
TEST(EncodeLines, RunCodesAndLiterals) {
  struct Case {
    const char* what;
    Bytes pixels;
    int width;
    Bytes coded;
  };
  // EncodeLines is given no height: six pixels at width 3 are two lines, hence two codes C3h 07h
  // rather than one C6h 07h. In the last case the six-bit count is full at 63 (FFh), and the pixel
  // left over still takes its own C1h because EEh lies above C0h.
  const std::vector<Case> cases = {
      {"values of C0h or more go behind a run code", {0xDF, 0xDE}, 2, {0xC1, 0xDF, 0xC1, 0xDE}},
      {"C0h itself", {0xC0}, 1, {0xC1, 0xC0}},
      {"lower values stand for themselves", {0x01, 0xBF, 0x01}, 3, {0x01, 0xBF, 0x01}},
      {"repeats become runs", {0x05, 0x05, 0x05, 0x05}, 4, {0xC4, 0x05}},
      {"a run never crosses a line end", {0x07, 0x07, 0x07, 0x07, 0x07, 0x07}, 3, {0xC3, 0x07, 0xC3, 0x07}},
      {"runs stop at 63", Bytes(64, 0xEE), 64, {0xFF, 0xEE, 0xC1, 0xEE}},
  };
  for (const Case& c : cases) EXPECT_EQ(tools::EncodeLines(c.pixels, c.width), c.coded) << c.what;
}

// Renders afresh on each call. Tests that compare Built(Scene()) or indices across calls lean on
// the render being repeatable, which the RenderScene test at the end checks.
platform::IndexedPicture Scene() { return tools::RenderScene(); }

// A failed build is recorded as a test failure but does not stop the caller, which gets an empty
// vector. A caller that indexes the result has to check its size first.
Bytes Built(const platform::IndexedPicture& picture) {
  std::string error;
  auto exe = tools::BuildPictureProgram(picture, &error);
  EXPECT_TRUE(exe) << error;
  return exe.value_or(Bytes{});
}

// Low byte first, as the 8086 stores words: 9Dh 07h reads as 079Dh. Nothing checks the range, so
// at + 1 must lie inside the bytes.
std::uint16_t WordAt(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// File offsets count from the MZ header, image offsets from the byte after it, 64 further on. The
// numbers are written out here instead of being taken from the builder, so moving a part of the
// layout makes this test fail.
TEST(BuildPictureProgram, WritesTheWholeLayout) {
  const Bytes exe = Built(Scene());
  // ASSERT, not EXPECT: an empty result from Built must end the test here, before the unchecked
  // reads below.
  ASSERT_GT(exe.size(), 64u + picshow::kDataStart);
  // The MZ header: length, no relocations, 4 paragraphs, SS:SP, CS:IP.
  EXPECT_EQ(exe[0], 'M');
  EXPECT_EQ(exe[1], 'Z');
  // The word at 4 counts 512-byte pages including the last, partly filled one, and the word at 2
  // says how many bytes of that last page are used. A file of 1000 bytes has 2 pages and 488
  // bytes: 1 * 512 + 488.
  EXPECT_EQ((WordAt(exe, 4) - 1) * 512u + WordAt(exe, 2), exe.size());
  EXPECT_EQ(WordAt(exe, 6), 0);
  // A paragraph is 16 bytes, so 4 of them are the 64 bytes cut off below to get the image.
  EXPECT_EQ(WordAt(exe, 8), 4);
  // SS counts paragraphs from the image's start: D7h * 16 = D70h. With SP at 200h the stack grows
  // down from F70h, between the display program and the picture's data at F80h.
  EXPECT_EQ(WordAt(exe, 14), 0x00D7);
  EXPECT_EQ(WordAt(exe, 16), 0x0200);
  // CS:IP of 0:0 starts the program at the image's first byte, which is the jump checked next.
  EXPECT_EQ(WordAt(exe, 20), 0);
  EXPECT_EQ(WordAt(exe, 22), 0);

  const Bytes image(exe.begin() + 64, exe.end());
  // E9h is a near jump whose distance counts from the instruction after it: 3 + 079Dh = 7A0h,
  // where the display program is checked to begin.
  EXPECT_EQ(Bytes(image.begin(), image.begin() + 3), (Bytes{0xE9, 0x9D, 0x07}));
  // A 32-bit length, low word at 3 and high word at 5. It leaves out the 64 header bytes.
  EXPECT_EQ(WordAt(image, 3) | (WordAt(image, 5) << 16), image.size()) << "the image's length, for the 8086 program";
  EXPECT_EQ(WordAt(image, 7), 0);
  struct Field {
    picshow::WordField field;
    std::uint16_t value;
  };
  // With 8 planes a pixel is one byte, so a line takes as many bytes as the picture is wide.
  // Encoding 2 is run-length coded and 1 is raw, as the test of the forms shows. The adapter kind
  // is FFFFh in the file; the painting test overwrites it with what DetectAdapter finds.
  for (const Field& f : std::vector<Field>{{picshow::kDataOffset, 0x0F7E},
                                           {picshow::kWidth, 320},
                                           {picshow::kHeight, 200},
                                           {picshow::kBytesPerLine, 320},
                                           {picshow::kPlanes, 8},
                                           {picshow::kEncoding, 2},
                                           {picshow::kAdapterKind, 0xFFFF}}) {
    EXPECT_EQ(WordAt(image, f.field.offset), f.value) << "field at " << f.field.offset;
  }
  auto text = [&image](std::size_t at, std::size_t n) {
    return std::string(image.begin() + at, image.begin() + at + n);
  };
  // The length is given to std::string because the literal holds zeros and would otherwise end at
  // the first one. The field runs up to 1Dh + 25 = 36h, where the palette starts.
  EXPECT_EQ(text(0x1D, 25), std::string("Lumenprismatica 6.0\0\0\0\0\0\0", 25));
  // The dollar sign is the end mark of DOS's print-string call. The two messages lie back to back:
  // 336h + 29 = 353h.
  EXPECT_EQ(text(0x336, 29), "No graphics card available\r\n$");
  EXPECT_EQ(text(0x353, 27), "Inappropriate video card\r\n$");
  EXPECT_EQ(std::count(image.begin() + 0x15, image.begin() + 0x1D, 0), 8);
  EXPECT_EQ(std::count(image.begin() + 0x370, image.begin() + 0x788, 0), 0x788 - 0x370) << "working storage";
  EXPECT_EQ(Bytes(image.begin() + 0x788, image.begin() + 0x794),
            (Bytes{0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C}));
  EXPECT_EQ(Bytes(image.begin() + 0x794, image.begin() + 0x7A0),
            (Bytes{0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00}));
  // The display program at the jump's target, zeros after it up to the data.
  const std::size_t code_end = 0x7A0 + tools::DisplayProgram.size();
  // Keeps the display program below the stack's segment at D70h. It has to hold before the count
  // that follows, whose range would run backwards if the program reached past F80h.
  ASSERT_LE(code_end, 0xD6Eu);
  EXPECT_TRUE(std::equal(tools::DisplayProgram.begin(), tools::DisplayProgram.end(), image.begin() + 0x7A0));
  EXPECT_EQ(std::count(image.begin() + static_cast<std::ptrdiff_t>(code_end), image.begin() + 0xF80, 0),
            static_cast<std::ptrdiff_t>(0xF80 - code_end));
  // Three bytes an entry from 36h on, red first: entry 15 is at 63h to 65h. The scene's palette
  // already begins with the text colours, so they must come out unchanged.
  for (std::size_t i = 0; i < 16; ++i) {
    const std::uint32_t rgb =
        (std::uint32_t{image[0x36 + 3 * i]} << 16) | (image[0x37 + 3 * i] << 8) | image[0x38 + 3 * i];
    EXPECT_EQ(rgb, pc::kPcTextColors[i]) << "entry " << i;
  }
}

// Goes from the built file to the screen: the header is stripped, the image loaded into the
// emulated PC, and the painter's steps are run in turn. The adapter kind has to be stored before
// the mode is set up, because the file carries only FFFFh there.
TEST(BuildPictureProgram, PaintedInMode13hGivesBackTheSourcePixelForPixel) {
  // Our scene beside the text colours, and a picture whose 256 colours of
  // its own fill entries 0-15 too: the DAC takes every entry.
  const platform::IndexedPicture pictures[] = {Scene(), made_pictures::OwnColours(320, 200)};
  for (const platform::IndexedPicture& picture : pictures) {
    const Bytes exe = Built(picture);
    const auto image = pc::ExecutableImage(exe, nullptr).value();
    Rig rig(Profile("vga"), Bytes(image.begin(), image.end()));
    picshow::WorkOutDataStart(rig.program);
    picshow::Set(rig.program, picshow::kAdapterKind, picshow::DetectAdapter(rig.program));
    ASSERT_TRUE(picshow::SetUpMode(rig.program));
    picshow::PaintPicture(rig.program);
    const pc::PixelFrame frame = pc::PictureOfVideo(rig.pc->video()).value();
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 200);
    for (int at = 0; at < 320 * 200; ++at) {
      const std::uint8_t index = picture.indices[static_cast<std::size_t>(at)];
      ASSERT_EQ(rig.VideoByte(0xA000, static_cast<std::uint16_t>(at)), index) << "pixel " << at;
      // The byte check above covers video memory; this one covers the palette as loaded. Equality
      // can be exact only for colours that six bits a component can hold, which the RenderScene
      // test checks for the scene.
      ASSERT_EQ(frame.pixels[static_cast<std::size_t>(at)], picture.palette[index]) << "pixel " << at;
    }
  }
}

TEST(FitTextColours, RenumbersAPaletteWithoutThemOrKeepsOneWithNoRoomForThem) {
  platform::IndexedPicture picture;
  picture.width = 320;
  picture.height = 200;
  picture.indices.assign(320 * 200, 0);
  // Four entries but only two colours to place: white is text colour 15, and 123456h stands twice.
  // Both copies go to the first free entry, 16, and ABCDEFh to 17, so pixels 0, 1, 2, 3 become 16,
  // 15, 17, 16.
  picture.palette = {0x123456, 0xFFFFFF, 0xABCDEF, 0x123456};
  picture.indices[1] = 1;
  picture.indices[2] = 2;
  picture.indices[3] = 3;
  std::string error;
  const auto fitted = tools::FitTextColours(picture, &error);
  ASSERT_TRUE(fitted) << error;
  EXPECT_EQ(fitted->palette.size(), 256u);
  EXPECT_TRUE(std::equal(pc::kPcTextColors.begin(), pc::kPcTextColors.end(), fitted->palette.begin()));
  EXPECT_EQ(fitted->palette[16], 0x123456u);
  EXPECT_EQ(fitted->palette[17], 0xABCDEFu);
  EXPECT_EQ(Bytes(fitted->indices.begin(), fitted->indices.begin() + 4), (Bytes{16, 15, 17, 16}));

  // The text colours leave 240 entries free, and this palette has 256 different colours that are
  // not among them. Each is used by a pixel, so none can be dropped to make room, and the picture
  // must come back unchanged.
  platform::IndexedPicture crowded = picture;
  crowded.palette.clear();
  for (std::uint32_t i = 0; i < 256; ++i) crowded.palette.push_back(0x010101 * i + 0x000100);
  for (std::size_t i = 0; i < 256; ++i) crowded.indices[i] = static_cast<std::uint8_t>(i);
  const auto own = tools::FitTextColours(crowded, &error);
  ASSERT_TRUE(own) << "more than 240 colours of its own take all 256 entries: " << error;
  EXPECT_EQ(own->palette, crowded.palette);
  EXPECT_EQ(own->indices, crowded.indices);

  // The palette has entries 0 to 3, so index 4 is the first one past its end.
  platform::IndexedPicture outside = picture;
  outside.indices[5] = 4;
  EXPECT_FALSE(tools::FitTextColours(outside, &error));
  EXPECT_NE(error.find("outside the palette"), std::string::npos) << error;
}

// Encoding and decoding must lose nothing, down to the program built from the result being the
// same byte for byte.
TEST(PictureFiles, PcxInputAndExtractionGiveTheSamePicture) {
  const platform::IndexedPicture scene = Scene();
  std::string error;
  const auto from_pcx = tools::DecodePcx(tools::EncodePcx(scene), &error);
  ASSERT_TRUE(from_pcx) << error;
  EXPECT_EQ(from_pcx->indices, scene.indices);
  EXPECT_EQ(from_pcx->palette, scene.palette);
  EXPECT_EQ(Built(*from_pcx), Built(scene));

  const auto extracted = tools::ExtractPicture(Built(scene), &error);
  ASSERT_TRUE(extracted) << error;
  EXPECT_EQ(extracted->indices, scene.indices);
  EXPECT_EQ(extracted->palette, scene.palette);

  Bytes cut = Built(scene);
  cut.resize(cut.size() - 100);
  EXPECT_FALSE(tools::ExtractPicture(cut, &error)) << "the header's length no longer fits";
  // 0Ah is the byte a PCX file opens with, so the first byte alone must not be enough to pass.
  EXPECT_FALSE(tools::DecodePcx(Bytes(200, 0x0A), &error));
  Bytes huge = tools::EncodePcx(scene);
  // Bytes 8 to 11 of a PCX header hold the last column and the last row, counted from 0, hence
  // 65536 for FFFFh. Bytes 66 and 67 hold the bytes per line.
  huge[8] = huge[9] = huge[10] = huge[11] = 0xFF;  // 65536 x 65536, and no data for it
  huge[66] = huge[67] = 0xFF;
  EXPECT_FALSE(tools::DecodePcx(huge, &error));
}

platform::IndexedPicture Stripes(int width, int height, int colours) {
  platform::IndexedPicture picture;
  picture.width = width;
  picture.height = height;
  for (int i = 0; i < colours; ++i) picture.palette.push_back(0x0F1F2Fu * static_cast<std::uint32_t>(i + 1) & 0xFFFFFF);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.indices.push_back(static_cast<std::uint8_t>((x * 3 + y + x / 5) % colours));
  }
  return picture;
}

// Below 8 planes a line is counted for one plane and rounded up to whole bytes: 17 pixels take 3,
// 33 take 5. The widths of 9, 17 and 33 leave a last byte with a single pixel in it.
TEST(BuildPictureProgram, EveryFormComesBackOutAsBuilt) {
  struct Case {
    int planes;
    bool raw;
    platform::IndexedPicture picture;
    std::uint16_t bytes_per_line;
  };
  const std::vector<Case> cases = {
      {1, false, Stripes(17, 3, 2), 3},  {1, true, Stripes(17, 3, 2), 3},   {2, false, Stripes(9, 2, 4), 2},
      {3, true, Stripes(64, 4, 8), 8},   {4, false, Stripes(33, 5, 16), 5}, {4, true, Stripes(800, 2, 16), 100},
      {8, false, Stripes(7, 3, 200), 7}, {8, true, Stripes(7, 3, 200), 7},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.picture.width) + "x" + std::to_string(c.picture.height) + ", " +
                             std::to_string(c.planes) + " planes" + (c.raw ? ", raw" : "");
    std::string error;
    const auto exe = tools::BuildPictureProgram(c.picture, {c.planes, c.raw}, &error);
    ASSERT_TRUE(exe) << what << ": " << error;
    const Bytes image(exe->begin() + 64, exe->end());
    EXPECT_EQ(WordAt(image, picshow::kPlanes.offset), c.planes) << what;
    EXPECT_EQ(WordAt(image, picshow::kEncoding.offset), c.raw ? 1 : 2) << what;
    EXPECT_EQ(WordAt(image, picshow::kBytesPerLine.offset), c.bytes_per_line) << what;
    const auto back = tools::ExtractPicture(*exe, &error);
    ASSERT_TRUE(back) << what << ": " << error;
    EXPECT_EQ(back->width, c.picture.width) << what;
    EXPECT_EQ(back->height, c.picture.height) << what;
    // Colours are compared, not indices: with 8 planes the builder may move the picture's entries
    // behind the text colours, and the picture is still the same.
    std::vector<std::uint32_t> shown, drawn;
    for (const std::uint8_t i : back->indices) shown.push_back(back->palette.at(i));
    for (const std::uint8_t i : c.picture.indices) drawn.push_back(c.picture.palette.at(i));
    EXPECT_EQ(shown, drawn) << what;
  }
}

// A form of n planes below 8 holds 2 to the n colours, so 3, 9 and 17 colours are each one too
// many for 1, 3 and 4 planes. The raw picture of 30000 by 20 would need 600,000 bytes.
TEST(BuildPictureProgram, RefusesAPictureThatDoesNotFitItsFormNamingTheLimit) {
  struct Case {
    platform::IndexedPicture picture;
    tools::PictureForm form;
    const char* says;
  };
  std::vector<Case> cases = {
      {Stripes(8, 2, 3), {1, false}, "at most 2 colours; this one has 3"},
      {Stripes(8, 2, 9), {3, false}, "at most 8 colours"},
      {Stripes(64, 2, 17), {4, true}, "at most 16 colours; this one has 17"},
      {Stripes(8, 2, 4), {5, false}, "planes must be 1, 2, 3, 4 or 8"},
      {Stripes(32768, 1, 2), {8, false}, "1 to 32767"},
      {Stripes(30000, 20, 2), {8, true}, "DOS has room for"},
  };
  // Every other pixel C0h or more: two code bytes a pixel, more than a line may take.
  platform::IndexedPicture coded = Stripes(20000, 1, 2);
  // Without the text colours in front, the two colours used would be renumbered to 16 and 17.
  // Those are below C0h and stand for themselves, so the line would take 20,000 bytes instead of
  // 40,000 and miss the limit under test.
  coded.palette.assign(pc::kPcTextColors.begin(), pc::kPcTextColors.end());  // kept as it is
  coded.palette.resize(256, 0);
  for (std::size_t x = 0; x < coded.indices.size(); ++x)
    coded.indices[x] = static_cast<std::uint8_t>(x % 2 ? 0xC1 : 0xC2);
  coded.palette[0xC1] = 0x123456;
  coded.palette[0xC2] = 0x654321;
  cases.push_back({coded, {8, false}, "64 KB - 16); try --raw"});
  // The width itself is allowed, as the 1 to 32767 case shows; it is the raw line that is 8 bytes
  // too long.
  cases.push_back({Stripes(32767, 1, 2), {8, true}, "takes 32767 bytes; at most 32759 fit"});
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(tools::BuildPictureProgram(c.picture, c.form, &error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << "expected \"" << c.says << "\", got \"" << error << "\"";
  }
}

TEST(RenderScene, UsesTheFreeEntriesOnTheDacGrid) {
  // The free entries are 16 to 255, the 240 behind the text colours.
  const platform::IndexedPicture scene = Scene();
  ASSERT_EQ(scene.palette.size(), 256u);
  std::vector<bool> used(256, false);
  for (const std::uint8_t index : scene.indices) used[index] = true;
  EXPECT_GE(std::count(used.begin() + 16, used.end(), true), 200) << "the free entries are put to use";
  for (const std::uint32_t rgb : scene.palette) {
    for (const int shift : {16, 8, 0}) {
      const std::uint32_t level = (rgb >> shift) & 0xFF;
      const std::uint32_t six = level >> 2;
      // The DAC holds six bits a component, widened to eight by repeating the top two bits at the
      // bottom. AAh gives 2Ah and comes back as A8h + 2 = AAh; 80h would come back as 82h and
      // fail.
      EXPECT_EQ(level, (six << 2) | (six >> 4)) << std::hex << rgb;
    }
  }
  EXPECT_EQ(tools::RenderScene().indices, scene.indices) << "the same every run";
}

}  // namespace
}  // namespace picshow_test
