// The VGA font loader: the installed console font, and PSF files made here.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/vga_font_file.h"

namespace platform {
namespace {

// Checks font loading at three levels: the installed font against known glyphs, the PSF parser
// against images built in memory, and the file reader against files in a temporary directory.
// MakePsf1 and MakePsf2 fill each glyph with a value derived from its code, so one byte read back
// shows which glyph it came from. Failure tests look at both the empty result and the text left in
// the error string.
struct KnownGlyph {
  std::uint8_t code;
  pc::GlyphRows rows;
};

// A few glyphs of the PC's own 8x16 font, as the VGA ROM has them.
const KnownGlyph kKnownGlyphs[] = {
    {0x00, {}},
    {0x01, {0x00, 0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD, 0x99, 0x81, 0x81, 0x7E, 0x00, 0x00, 0x00, 0x00}},
    {0x41, {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00}},
    {0xB0, {0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44}},
    {0xC9, {0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x30, 0x37, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36}},
    {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
};

// The character code indexes the loaded glyphs directly, so a font with the right shapes in
// another order fails too.
TEST(VgaFont, InstalledFontHasThePcGlyphsInCodePageOrder) {
  std::string error;
  const auto font = platform::LoadVgaFont(&error);
  ASSERT_TRUE(font) << error;
  for (const KnownGlyph& known : kKnownGlyphs) {
    EXPECT_EQ(font->glyphs[known.code], known.rows) << "code " << int(known.code);
  }
}

// A PSF1 file of 256 glyphs, glyph n filled with byte n.
std::vector<std::uint8_t> MakePsf1(std::uint8_t glyph_bytes, int glyphs = 256) {
  // Two magic bytes, the mode and the bytes per glyph. PSF1 glyphs are 8 dots wide, so the last
  // byte is also the height in lines.
  std::vector<std::uint8_t> bytes = {0x36, 0x04, 0x00, glyph_bytes};
  // The cast keeps the low eight bits: glyph 255 is filled with 0xFF and glyph 256 with 0 again.
  for (int code = 0; code < glyphs; ++code) bytes.insert(bytes.end(), glyph_bytes, static_cast<std::uint8_t>(code));
  return bytes;
}

// Appends the low byte first, whatever the byte order of the host: 272 (0x110) becomes 10 01 00
// 00.
void PutLe32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> MakePsf2(std::uint32_t width, std::uint32_t height, std::uint32_t glyphs) {
  // Each line is rounded up to whole bytes: 8 dots take one byte, so 8x16 needs 16 bytes, while 9
  // dots take two and 9x16 needs 32.
  const std::uint32_t glyph_bytes = (width + 7) / 8 * height;
  std::vector<std::uint8_t> bytes = {0x72, 0xB5, 0x4A, 0x86};
  // Version, header size, flags, glyph count, bytes per glyph, then height before width. With the
  // magic these are 4 + 7 * 4 = 32 bytes, the header size given.
  for (std::uint32_t field : {0u, 32u, 0u, glyphs, glyph_bytes, height, width}) PutLe32(bytes, field);
  for (std::uint32_t code = 0; code < glyphs; ++code) {
    // The inverted code differs from the PSF1 filling: glyph 0x41 holds 0xBE here.
    bytes.insert(bytes.end(), glyph_bytes, static_cast<std::uint8_t>(code ^ 0xFF));
  }
  return bytes;
}

TEST(VgaFont, ReadsBothPsfVersions) {
  std::string error;
  const auto psf1 = pc::ParsePsfFont(MakePsf1(16, 512), &error);
  ASSERT_TRUE(psf1) << error;
  EXPECT_EQ(psf1->glyphs[0x41][0], 0x41);
  // The last line of the last PC code, at offset 4 + 255 * 16 + 15 = 4099, shows that glyph and
  // line offsets hold to the end.
  EXPECT_EQ(psf1->glyphs[0xFF][15], 0xFF);
  const auto psf2 = pc::ParsePsfFont(MakePsf2(8, 16, 256), &error);
  ASSERT_TRUE(psf2) << error;
  EXPECT_EQ(psf2->glyphs[0x41][7], 0x41 ^ 0xFF);
}

TEST(VgaFont, RefusesFilesThatAreNotAn8x16Font) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<std::uint8_t> cut = MakePsf1(16);
  // A full file has 4 + 256 * 16 = 4100 bytes; 4099 leaves only the last glyph incomplete.
  cut.resize(cut.size() - 1);
  std::vector<std::uint8_t> header_only = MakePsf2(8, 16, 256);
  // Keeps exactly the header, which still announces 256 glyphs.
  header_only.resize(32);
  const Case cases[] = {
      {"empty", {}, "not a PC screen font"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PC screen font"},
      {"psf1 of 8 lines", MakePsf1(8), "8 scan lines"},
      {"psf1 one byte short", cut, "ends inside"},
      {"psf2 of 9x16", MakePsf2(9, 16, 256), "9x16"},
      {"psf2 of 128 glyphs", MakePsf2(8, 16, 128), "128 glyphs"},
      {"psf2 header only", header_only, "ends inside"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so an earlier message cannot satisfy the search below.
    std::string error;
    EXPECT_FALSE(pc::ParsePsfFont(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

class VgaFontFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps the tests of this fixture out of each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("vga_font_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(VgaFontFile, ReadsCompressedAndPlainFiles) {
  const std::vector<std::uint8_t> font = MakePsf1(16);
  const std::string gz = (dir_ / "font.psf.gz").string();
  gzFile out = gzopen(gz.c_str(), "wb");
  ASSERT_TRUE(out);
  ASSERT_EQ(gzwrite(out, font.data(), static_cast<unsigned>(font.size())), static_cast<int>(font.size()));
  // Closing flushes the remaining compressed data and writes the gzip trailer; before that the
  // file is incomplete.
  gzclose(out);
  const std::string plain = (dir_ / "font.psf").string();
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read.
  std::ofstream(plain, std::ios::binary)
      .write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
  for (const std::string& path : {gz, plain}) {
    std::string error;
    const auto loaded = platform::ReadFontFile(path, &error);
    ASSERT_TRUE(loaded) << path << ": " << error;
    EXPECT_EQ(loaded->glyphs[0xC9][3], 0xC9) << path;
  }
}

TEST_F(VgaFontFile, BrokenCompressionIsReportedWithThePath) {
  const std::string path = (dir_ / "broken.psf.gz").string();
  // A gzip header followed by bytes that are no deflate stream.
  const char broken[] = "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xff\xff\xff\xff\xff\xff";
  // The length is given because the data contains zero bytes; the minus one drops the literal's
  // own terminator. The first 0xFF selects deflate's reserved block type, so decompression cannot
  // succeed.
  std::ofstream(path, std::ios::binary).write(broken, sizeof broken - 1);
  std::string error;
  EXPECT_FALSE(platform::ReadFontFile(path, &error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST_F(VgaFontFile, MissingFontNamesTheFileAndThePackage) {
  const std::string path = (dir_ / "nowhere.psf.gz").string();
  std::string error;
  EXPECT_FALSE(platform::LoadVgaFont(&error, path));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find("console-data"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
