// Painting raw and run-length data into each mode, line by line and plane
// by plane, and what happens at the edges: runs cut at a line end, clipped
// planes, short data, Height 0.
#include <gtest/gtest.h>

#include "pc/machine/video_picture.h"
#include "picshow/detect_adapter.h"
#include "picshow/display_modes.h"
#include "picshow/paint_picture.h"
#include "tests/picshow_rig.h"

namespace picshow_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The order is fixed: painting needs the start of the data, and the set-up needs the kind before
// it can choose a mode and build the line table. A failed ASSERT leaves only this helper, so
// nothing is painted, but the calling test goes on to its own checks.
void SetUpAndPaint(Rig& rig, std::uint16_t kind) {
  picshow::WorkOutDataStart(rig.program);
  picshow::Set(rig.program, picshow::kAdapterKind, kind);
  ASSERT_TRUE(picshow::SetUpMode(rig.program));
  picshow::PaintPicture(rig.program);
}

// Mode 13h bytes from the start of screen line y.
Bytes ScreenLine(Rig& rig, int y, int count) {
  Bytes line;
  for (int x = 0; x < count; ++x) line.push_back(rig.VideoByte(0xA000, static_cast<std::uint16_t>(320 * y + x)));
  return line;
}

// Reads the emulated plane directly, not through the video segment, so the read does not depend on
// which plane the card has selected. 80 bytes a line holds for modes 10h and 12h alike.
Bytes PlaneLine(Rig& rig, int plane, int y, int count) {
  const auto& memory = rig.pc->video().planes.planes[static_cast<std::size_t>(plane)];
  return Bytes(memory.begin() + 80 * y, memory.begin() + 80 * y + count);
}

// Only as many bytes as a line lists are compared. A trailing 00h in the list checks that nothing
// was painted past the picture's right edge.
struct ByteCase {
  const char* what;
  PictureFields fields;
  Bytes data;
  std::vector<Bytes> lines;  // the start of each screen line afterwards
};

TEST(PaintPicture, ByteCodesInMode13h) {
  // The last argument is the encoding: 2 for run-length data and 0 for raw bytes. Fields not set
  // here keep their defaults.
  const auto fields = [](std::uint16_t height, std::uint16_t bytes_per_line, std::uint16_t encoding) {
    PictureFields f;
    f.height = height;
    f.bytes_per_line = bytes_per_line;
    f.encoding = encoding;
    return f;
  };
  const std::vector<ByteCase> cases = {
      {"literals, and a run cut at the line end",
       fields(2, 4, 2),
       {0x01, 0x02, 0xC3, 0x05, 0xC1, 0xC0, 0xC1, 0x10, 0x07, 0x08},
       {{0x01, 0x02, 0x05, 0x05, 0x00}, {0xC0, 0x10, 0x07, 0x08, 0x00}}},
      {"a run of 63 ten bytes before the end drops the other 53",
       fields(2, 20, 2),
       {0xCA, 0x0A, 0xFF, 0x09, 0x33, 0xD3, 0x44},
       {{0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x09,
         0x09, 0x09, 0x09, 0x09, 0x09, 0x09, 0x09, 0x09, 0x09, 0x00, 0x00},
        {0x33, 0x44, 0x44}}},
      {"a run code of count 0 takes its value and writes nothing",
       fields(1, 3, 2),
       {0xC0, 0x55, 0x01, 0xC0, 0xC0, 0x02, 0x03},
       {{0x01, 0x02, 0x03, 0x00}}},
      {"raw lines are copied as they stand, C0h and all",
       fields(2, 3, 0),
       {0xC5, 0x01, 0xFF, 0x10, 0x20, 0x30},
       {{0xC5, 0x01, 0xFF, 0x00}, {0x10, 0x20, 0x30, 0x00}}},
      {"raw data of a wider line than the screen's is clipped and skipped",
       fields(2, 322, 0),
       [] {
         Bytes d(644, 0x11);
         d[319] = 0x22;
         d[320] = 0x99;
         d[321] = 0x99;
         d[322] = 0x33;
         return d;
       }(),
       {{0x11}, {0x33, 0x11}}},
      {"run-length data of a wider line is decoded through its end",
       fields(2, 330, 2),
       {0xFF, 0x01, 0xFF, 0x01, 0xFF, 0x01, 0xFF, 0x01, 0xFF, 0x01, 0xD2, 0x02, 0x06},
       {{0x01}, {0x06, 0x00}}},
  };
  for (const ByteCase& c : cases) {
    Rig rig(Profile("vga"), MakeImage(c.fields, c.data));
    SetUpAndPaint(rig, picshow::kVga);
    for (std::size_t y = 0; y < c.lines.size(); ++y) {
      EXPECT_EQ(ScreenLine(rig, static_cast<int>(y), static_cast<int>(c.lines[y].size())), c.lines[y])
          << c.what << ", line " << y;
    }
  }
}

TEST(PaintPicture, ThisFilesShapeReachesTheWholeScreen) {
  Bytes data;
  for (int y = 0; y < 200; ++y) {
    // A full run of 63 whose value is the line number. Lines from 192 on have values of C0h and
    // more, which must be taken as values and not as new run codes.
    data.push_back(static_cast<std::uint8_t>(0xC0 | 63));
    data.push_back(static_cast<std::uint8_t>(y));
    // Literals for the other 257 bytes of the line. The remainder keeps them below C0h, so none is
    // mistaken for a run code.
    for (int x = 63; x < 320; ++x) data.push_back(static_cast<std::uint8_t>(x % 0xC0));
  }
  Rig rig(Profile("vga"), MakeImage({}, data));
  SetUpAndPaint(rig, picshow::kVga);
  EXPECT_EQ(picshow::Get(rig.program, picshow::kClipBytes), 320);
  // The index stands one past the last line, so the painting went through all 200 and stopped
  // there.
  EXPECT_EQ(picshow::Get(rig.program, picshow::kLineIndex), 200);
  EXPECT_EQ(rig.VideoByte(0xA000, 0), 0);
  EXPECT_EQ(rig.VideoByte(0xA000, 320 * 199), 199);
  // F9FFh = 63999 = 320 * 200 - 1 is the last pixel of the screen, and 319 % 192 = 127.
  EXPECT_EQ(rig.VideoByte(0xA000, 0xF9FF), 319 % 0xC0);
}

// Data may end anywhere: inside a line, or between a code and its value. The lines before that
// point must be whole, and no byte from behind the image may reach the screen.
TEST(PaintPicture, ShortDataNeverReadsBeyondTheImage) {
  struct Case {
    const char* what;
    PictureFields fields;
    Bytes data;
    int painted_lines;  // whole lines that got their data
  };
  auto fields = [](std::uint16_t height, std::uint16_t encoding) {
    PictureFields f;
    f.height = height;
    f.encoding = encoding;
    return f;
  };
  // The filler 21h is below C0h, so it means the same in raw and coded data. A half-filled line is
  // not counted, so ten and a half lines give 10. Height 0 does not mean an empty picture: it
  // paints until the data or the screen runs out, 4 lines in one case and 200 in the other.
  const std::vector<Case> cases = {
      {"raw data for ten and a half lines", fields(200, 0), Bytes(320 * 10 + 160, 0x21), 10},
      {"coded data ending inside a line", fields(200, 2), Bytes(320 * 3 + 5, 0x21), 3},
      {"coded data ending between a run code and its value", fields(200, 2),
       [] {
         Bytes d(320 * 2, 0x21);
         d.push_back(0xC4);
         return d;
       }(),
       2},
      {"Height 0 with data for every screen line", fields(0, 2), Bytes(320 * 200, 0x21), 200},
      {"Height 0 with data for four lines", fields(0, 2), Bytes(320 * 4, 0x21), 4},
      {"no data at all", fields(200, 2), {}, 0},
  };
  for (const Case& c : cases) {
    Rig rig(Profile("vga"), MakeImage(c.fields, c.data));
    SetUpAndPaint(rig, picshow::kVga);
    int lines_with_data = 0;
    for (int y = 0; y < 200; ++y) {
      const Bytes line = ScreenLine(rig, y, 320);
      if (std::count(line.begin(), line.end(), 0x21) == 320) ++lines_with_data;
      // The kBeyondImage byte would be on the screen if painting had run on past the end of the
      // data.
      EXPECT_EQ(std::count(line.begin(), line.end(), kBeyondImage), 0) << c.what << ": line " << y;
    }
    EXPECT_EQ(lines_with_data, c.painted_lines) << c.what;
  }
}

struct PlanarCase {
  const char* what;
  const char* profile;
  std::uint16_t kind;
  PictureFields fields;
  // Plane bytes are the picture's width in whole bytes. Shown bytes are the same number cut to the
  // 80 the screen has, and what is left over must be skipped in the data.
  int plane_bytes;  // of the picture
  int shown_bytes;  // of each plane line on the screen
  int painted_lines;
};

// Raw planar data whose every byte tells its line, plane and place.
Bytes PlanarData(const PictureFields& f, int plane_bytes, int planes) {
  Bytes data;
  for (int y = 0; y < f.height; ++y) {
    for (int p = 0; p < planes; ++p) {
      // Each plane gets its own range, 1-61, 65-125, 129-189 and 193-253, and the rest moves with
      // place and line. A byte from the wrong plane or line is therefore seen, and none is 0,
      // which stands for unpainted.
      for (int i = 0; i < plane_bytes; ++i) data.push_back(static_cast<std::uint8_t>(1 + (p << 6) + (i + y) % 61));
    }
  }
  return data;
}

TEST(PaintPicture, PlanarPicturesPlaneByPlane) {
  auto fields = [](std::uint16_t width, std::uint16_t height, std::uint16_t planes) {
    PictureFields f;
    f.width = width;
    f.height = height;
    f.planes = planes;
    f.bytes_per_line = 9999;  // not used for planar pictures
    f.encoding = 0;
    return f;
  };
  // 800 pixels are 100 bytes a plane, of which 80 are shown. 7 pixels still take one whole byte.
  // On the EGA a picture of 480 lines stops at the screen's 350.
  const std::vector<PlanarCase> cases = {
      {"800 wide in mode 12h", "vga", picshow::kVga, fields(800, 4, 4), 100, 80, 4},
      {"320 wide in mode 12h", "vga", picshow::kVga, fields(320, 4, 4), 40, 40, 4},
      {"3 planes", "vga", picshow::kVga, fields(640, 3, 3), 80, 80, 3},
      {"2 planes", "vga", picshow::kVga, fields(640, 3, 2), 80, 80, 3},
      {"7 pixels round up to a byte", "ega", picshow::kEga, fields(7, 2, 4), 1, 1, 2},
      {"320 lines in mode 12h", "vga", picshow::kVga, fields(640, 320, 4), 80, 80, 320},
      {"480 lines on an EGA", "ega", picshow::kEga, fields(640, 480, 4), 80, 80, 350},
  };
  for (const PlanarCase& c : cases) {
    const int planes = c.fields.planes;
    Rig rig(Profile(c.profile), MakeImage(c.fields, PlanarData(c.fields, c.plane_bytes, planes)));
    SetUpAndPaint(rig, c.kind);
    EXPECT_EQ(picshow::Get(rig.program, picshow::kPlaneBytes), c.plane_bytes) << c.what;
    EXPECT_EQ(picshow::Get(rig.program, picshow::kClipBytes), c.shown_bytes) << c.what;
    // Painting narrows the mask to one plane at a time. Left that way, later writes would reach
    // only the last plane.
    EXPECT_EQ(rig.pc->video().sequencer.map_mask, 0x0F) << c.what;
    const int screen_lines = picshow::Get(rig.program, picshow::kScreenLines);
    for (int y = 0; y < screen_lines; y += (y < 4 ? 1 : 37)) {
      for (int p = 0; p < 4; ++p) {
        // Starts as all zeros, so lines below the picture, planes it does not have and bytes to
        // the right of it are checked to be blank.
        Bytes expected(80, 0);
        if (y < c.painted_lines && p < planes) {
          for (int i = 0; i < c.shown_bytes; ++i)
            expected[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(1 + (p << 6) + (i + y) % 61);
        }
        ASSERT_EQ(PlaneLine(rig, p, y, 80), expected) << c.what << ": line " << y << " plane " << p;
      }
    }
  }
}

// The single plane must be written with all four planes open; going to plane 0 alone, its set
// pixels would show as colour 1.
TEST(PaintPicture, OnePlanePictureReachesAllPlanes) {
  PictureFields f;
  f.width = 16;
  f.height = 1;
  f.bytes_per_line = 2;
  f.planes = 1;
  f.encoding = 0;
  Rig rig(Profile("vga"), MakeImage(f, {0xF0, 0x0F}));
  SetUpAndPaint(rig, picshow::kVga);
  const pc::PixelFrame frame = pc::PictureOfVideo(rig.pc->video()).value();
  EXPECT_EQ(frame.pixels[0], 0xFFFFFFu) << "set pixels show as colour 15";
  // F0h lights pixels 0 to 3 and 0Fh pixels 12 to 15, so pixel 4 is the first dark one.
  EXPECT_EQ(frame.pixels[4], 0x000000u);
  EXPECT_EQ(frame.pixels[12], 0xFFFFFFu);
}

TEST(PaintPicture, OnePlanePictureOnCgaAndHerculesBanks) {
  struct Case {
    const char* profile;
    std::uint16_t kind;
    std::uint16_t segment;
    std::uint16_t line1;  // offset of screen line 1
    std::uint32_t lit;    // colour 15 on the CGA; normal intensity on the Hercules card
  };
  for (const Case& c : std::vector<Case>{{"cga", picshow::kCga, 0xB800, 0x2000, 0xFFFFFF},
                                         {"hercules", picshow::kHercules, 0xB000, 0x2000, 0xAAAAAA}}) {
    PictureFields f;
    f.width = 16;
    f.height = 2;
    f.bytes_per_line = 2;
    f.planes = 1;
    f.encoding = 0;
    Rig rig(Profile(c.profile), MakeImage(f, {0x81, 0x42, 0x24, 0x18}));
    SetUpAndPaint(rig, c.kind);
    EXPECT_EQ(rig.VideoByte(c.segment, 0), 0x81) << c.profile;
    EXPECT_EQ(rig.VideoByte(c.segment, 1), 0x42) << c.profile;
    EXPECT_EQ(rig.VideoByte(c.segment, c.line1), 0x24) << c.profile;
    EXPECT_EQ(rig.VideoByte(c.segment, static_cast<std::uint16_t>(c.line1 + 1)), 0x18) << c.profile;
    const pc::PixelFrame frame = pc::PictureOfVideo(rig.pc->video()).value();
    EXPECT_EQ(frame.pixels[0], c.lit) << c.profile;
    EXPECT_EQ(frame.pixels[1], 0x000000u) << c.profile;
    EXPECT_EQ(frame.pixels[static_cast<std::size_t>(frame.width + 2)], c.lit) << c.profile << ": line 1";
  }
}

TEST(WorkOutDataStart, WhateverTheFieldHeldTheDataStartsAt0F80h) {
  for (const std::uint16_t held :
       {std::uint16_t{0x0F7E}, std::uint16_t{0}, std::uint16_t{0x1234}, std::uint16_t{0xFFFF}}) {
    Rig rig(Profile("vga"));
    // Of these values only 0F7Eh lies just below the expected start. The others show that the old
    // contents do not enter into the result.
    picshow::Set(rig.program, picshow::kDataOffset, held);
    picshow::WorkOutDataStart(rig.program);
    EXPECT_EQ(picshow::Get(rig.program, picshow::kDataOffset), 0x0F80) << held;
  }
}

}  // namespace
}  // namespace picshow_test
