/*
 * Sends pictures through PNG files in the test's temporary directory and reads them back, either
 * as RGB frames or as palette indices. The read half means nothing if the write failed, so ASSERT
 * stops a test there and prints the error text. The last test turns to pictures and paths that
 * have to be refused.
 */
#include "platform/snapshot/png_file.h"

#include <gtest/gtest.h>

#include <fstream>

namespace platform {
namespace {

std::string TempPath(const std::string& name) { return ::testing::TempDir() + name; }

TEST(PngFile, RgbFrameComesBackPixelForPixel) {
  pc::PixelFrame frame;
  frame.width = 3;
  frame.height = 2;
  frame.pixels = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF};
  const std::string path = TempPath("rgb.png");
  std::string error;
  ASSERT_TRUE(WritePng(path, frame, &error)) << error;
  const auto back = ReadPng(path, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->pixels, frame.pixels);
}

TEST(PngFile, PalettePictureKeepsItsOwnIndices) {
  // Entry 2 and entry 0 share a colour: the indices must not be merged.
  IndexedPicture picture;
  picture.width = 4;
  picture.height = 1;
  picture.indices = {2, 0, 1, 2};
  picture.palette = {0x102030, 0xABCDEF, 0x102030};
  const std::string path = TempPath("indexed.png");
  std::string error;
  ASSERT_TRUE(WriteIndexedPng(path, picture, &error)) << error;
  const auto back = ReadIndexedPng(path, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->indices, picture.indices);
  EXPECT_EQ(back->palette, picture.palette);
}

// A frame written by WritePng brings no indices, so the indexed read numbers colours as they turn
// up: 00FF00 becomes 0, 000000 becomes 1, the second 00FF00 reuses 0 and 808080 becomes 2.
TEST(PngFile, TruecolourPictureIsNumberedInOrderOfFirstAppearance) {
  pc::PixelFrame frame;
  frame.width = 4;
  frame.height = 1;
  frame.pixels = {0x00FF00, 0x000000, 0x00FF00, 0x808080};
  const std::string path = TempPath("few.png");
  std::string error;
  ASSERT_TRUE(WritePng(path, frame, &error)) << error;
  const auto back = ReadIndexedPng(path, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->indices, (std::vector<std::uint8_t>{0, 1, 0, 2}));
  EXPECT_EQ(back->palette, (std::vector<std::uint32_t>{0x00FF00, 0x000000, 0x808080}));
}

TEST(PngFile, RefusesWhatItCannotUse) {
  std::string error;
  pc::PixelFrame many;
  // 257 distinct colours are one more than an 8-bit index can tell apart. Writing them as RGB
  // works; the indexed read fails, and its message has to name the limit.
  many.width = 257;
  many.height = 1;
  for (std::uint32_t i = 0; i < 257; ++i) many.pixels.push_back(i);
  const std::string many_path = TempPath("many.png");
  ASSERT_TRUE(WritePng(many_path, many, &error)) << error;
  EXPECT_FALSE(ReadIndexedPng(many_path, &error));
  EXPECT_NE(error.find("256"), std::string::npos) << error;

  const std::string junk_path = TempPath("junk.png");
  std::ofstream(junk_path) << "not a picture at all";
  EXPECT_FALSE(ReadPng(junk_path, &error));
  EXPECT_FALSE(ReadIndexedPng(TempPath("missing.png"), &error));

  pc::PixelFrame wide;
  // The writer takes this width and the reader turns it down.
  wide.width = 4097;
  wide.height = 1;
  wide.pixels.assign(4097, 0);
  const std::string wide_path = TempPath("wide.png");
  ASSERT_TRUE(WritePng(wide_path, wide, &error)) << error;
  EXPECT_FALSE(ReadPng(wide_path, &error));

  pc::PixelFrame empty;
  EXPECT_FALSE(WritePng(TempPath("empty.png"), empty, &error));
  // The same frame was written without trouble above, so here it is the folder that makes the
  // write fail.
  EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", many, &error));
}

}  // namespace
}  // namespace platform
