// Faults the fuzz targets found, each kept here as the smallest input that
// showed it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/key_script.h"
#include "platform/snapshot/png_file.h"
#include "reader/screen/screen_image.h"
#include "tools/pcx_file.h"
#include "tools/screen_packer.h"

namespace {

// The packer cut trailing row codes by value, so a last run whose count or
// character byte was 24 lost that byte and the run was never drawn.
TEST(FuzzFindings, PackedArtEndingInARunOfByte24ExpandsWhole) {
  struct Case {
    const char* name;
    std::uint8_t ch;
    int count;
  };
  const Case cases[] = {
      {"25 blanks (count byte 24)", ' ', 25},
      {"25 letters (count byte 24)", 'x', 25},
      {"four of character 24", 24, 4},
      {"one character 24", 24, 1},
  };
  for (const Case& c : cases) {
    tools::Art art;
    art.rows = 3;
    for (int col = 1; col <= c.count; ++col) art.at(3, col) = {true, c.ch, 0x70};
    const auto image = tools::PackScreenImage(art);
    reader::TextScreen screen;
    screen.fill({32, tools::kClearedAttr});
    reader::ExpandScreenImage(image, screen, static_cast<std::uint16_t>(image.size()));
    for (int col = 1; col <= c.count; ++col) {
      const reader::Cell cell = screen[2 * reader::kScreenColumns + col - 1];
      EXPECT_EQ(cell.Char, c.ch) << c.name << ", column " << col;
      EXPECT_EQ(cell.Attr, 0x70) << c.name << ", column " << col;
    }
  }
}

// A NUL in a key script became a bare key 0, which then took the next key
// as its scan code.
TEST(FuzzFindings, KeyScriptRefusesANul) {
  platform::KeyScriptError error;
  EXPECT_FALSE(platform::ParseKeyScript(std::string_view("a\0b", 3), &error));
  EXPECT_EQ(error.position, 1u);
}

// libpng's error jump out of the row reading skipped the destructor of the
// row pointer list (a leak, found by LeakSanitizer in the sanitizer suite).
TEST(FuzzFindings, PngBrokenInsideItsPixelDataIsRefusedCleanly) {
  pc::PixelFrame frame;
  frame.width = 16;
  frame.height = 16;
  for (int i = 0; i < 256; ++i) frame.pixels.push_back(static_cast<std::uint32_t>(i * 0x010203));
  const std::string path = ::testing::TempDir() + "broken_pixels.png";
  std::string error;
  ASSERT_TRUE(platform::WritePng(path, frame, &error)) << error;
  std::vector<char> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The last 12 bytes are IEND; the bytes before them end the pixel data.
  ASSERT_GT(bytes.size(), 40u);
  bytes[bytes.size() - 20] ^= 0x5A;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  EXPECT_FALSE(platform::ReadPng(path, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(platform::ReadIndexedPng(path, &error));
}

// A palette picture may name entries past the end of its palette; read as
// indices, such a picture handed the picture builder colours it does not have.
TEST(FuzzFindings, PalettePngNamingAMissingEntryIsRefused) {
  // 2x1 pixels, 8-bit palette of two entries, pixels 0 and 9.
  const unsigned char png[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
                               0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0xc3,
                               0xfc, 0x8f, 0xb8, 0x00, 0x00, 0x00, 0x06, 0x50, 0x4c, 0x54, 0x45, 0x00, 0x00, 0x00, 0xff,
                               0x55, 0x55, 0xc7, 0x32, 0x81, 0x48, 0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78,
                               0x9c, 0x63, 0x60, 0xe0, 0x04, 0x00, 0x00, 0x0c, 0x00, 0x0a, 0x37, 0xa4, 0x0c, 0x32, 0x00,
                               0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  const std::string path = ::testing::TempDir() + "missing_entry.png";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
  std::string error;
  EXPECT_FALSE(platform::ReadIndexedPng(path, &error));
  EXPECT_NE(error.find("outside its palette"), std::string::npos) << error;
}

// A header may claim a picture of a million by a million pixels; the
// reader went on to allocate its rows (a terabyte) before reading any.
TEST(FuzzFindings, PngClaimingAVastPictureIsRefusedBeforeItsRowsAreAllocated) {
  const unsigned char png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x0f, 0x42,
      0x40, 0x00, 0x0f, 0x42, 0x40, 0x08, 0x03, 0x00, 0x00, 0x00, 0x6b, 0xb3, 0xc8, 0x4f, 0x00, 0x00, 0x00, 0x0c, 0x50,
      0x4c, 0x54, 0x45, 0x00, 0x00, 0x00, 0xff, 0x55, 0x55, 0x55, 0xff, 0x55, 0x55, 0x55, 0xff, 0xfa, 0xc0, 0x0b, 0xf0,
      0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x04, 0x00, 0x00, 0x04, 0x00, 0x02,
      0xbf, 0x7a, 0x3f, 0x4a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  const std::string path = ::testing::TempDir() + "vast.png";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
  std::string error;
  EXPECT_FALSE(platform::ReadPng(path, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(platform::ReadIndexedPng(path, &error));
}

// A PCX header may claim 65,535 lines of 65,535 bytes with two bytes of
// data behind them; the reader reserved room for all of it (4 GB) before
// finding that the data ends. Run in a child whose address space is capped.
TEST(FuzzFindings, PcxClaimingAVastPictureIsRefusedWithinModestMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the cap leaves";
#else
  std::vector<std::uint8_t> pcx(128, 0);
  pcx[0] = 10;                                  // manufacturer
  pcx[1] = 5;                                   // version
  pcx[2] = 1;                                   // run-length coded
  pcx[3] = 8;                                   // bits a pixel
  pcx[8] = pcx[10] = 0xFE;                      // right and bottom edge 65,534: 65,535 by 65,535
  pcx[9] = pcx[11] = pcx[66] = pcx[67] = 0xFF;  // and 65,535 bytes a line
  pcx[65] = 1;                                  // planes
  pcx.insert(pcx.end(), {0xC1, 0x07});
  pcx.push_back(0x0C);
  pcx.resize(pcx.size() + 768, 0x40);

  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit cap{256u << 20, 256u << 20};
    ::setrlimit(RLIMIT_AS, &cap);
    try {
      std::string error;
      ::_exit(tools::DecodePcx(pcx, &error) ? 1 : 0);
    } catch (...) {
      ::_exit(2);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: read as a picture, 2: ran out of memory";
#endif
}

}  // namespace
