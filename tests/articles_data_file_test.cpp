/*
 * Reads temporary files of known bytes through the data file functions and checks what arrives. A
 * block read must deliver its full count or end the program, while a buffered read reports how
 * many bytes it got, down to 0 at the end. Both go on from where the last seek or read left the
 * file. Failures are checked by the exit code they end the program with.
 */
#include "reader/articles/data_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>

#include "tests/articles_fixture.h"

namespace reader {
namespace {

// The byte at offset n is 'a' + n % 26, so a test can work out the expected byte from the offset
// alone.
std::string Bytes(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>('a' + i % 26);
  return bytes;
}

TEST(DataFile, ABlockReadGetsExactlyTheBytesAtTheOffset) {
  ArticleFixture f(Bytes(3000));
  std::array<std::uint8_t, 4> block{};
  SeekDataFile(f.m().file, 2289);
  ReadDataBlock(f.m().file, block.data(), 2);
  // 2289 is 88 * 26 + 1, so the block starts with 'b'.
  EXPECT_EQ(block[0], 'a' + 2289 % 26);
  EXPECT_EQ(block[1], 'a' + 2290 % 26);
  // Still 0, so the read stopped after the two bytes asked for.
  EXPECT_EQ(block[2], 0);
}

TEST(DataFile, ABufferedReadSaysHowManyBytesCame) {
  ArticleFixture f(Bytes(2500));
  std::array<std::uint8_t, 1024> buffer{};
  SeekDataFile(f.m().file, 0);
  EXPECT_EQ(ReadDataBuffer(f.m().file, buffer.data(), buffer.size()), 1024u);
  EXPECT_EQ(ReadDataBuffer(f.m().file, buffer.data(), buffer.size()), 1024u);
  // 2500 - 2 * 1024 leaves 452 bytes for the third read.
  EXPECT_EQ(ReadDataBuffer(f.m().file, buffer.data(), buffer.size()), 452u);
  EXPECT_EQ(buffer[0], 'a' + 2048 % 26);
  EXPECT_EQ(ReadDataBuffer(f.m().file, buffer.data(), buffer.size()), 0u);
  // A seek past the end is no error, and the reads there deliver nothing,
  // also for an offset that DOS takes as a huge unsigned one.
  SeekDataFile(f.m().file, 100000);
  EXPECT_EQ(ReadDataBuffer(f.m().file, buffer.data(), buffer.size()), 0u);
  SeekDataFile(f.m().file, -5);
  EXPECT_EQ(ReadDataBuffer(f.m().file, buffer.data(), buffer.size()), 0u);
}

TEST(DataFile, FailuresStopWithTheirRunTimeErrors) {
  std::array<std::uint8_t, 1024> buffer{};
  ArticleFixture f(Bytes(100));
  DataFile& file = f.m().file;
  DataFile closed;  // never opened: DOS says invalid handle
  const int directory = ::open("/tmp", O_RDONLY | O_DIRECTORY);
  // A directory opens with a valid handle but refuses reads, which gives error 5 instead of the 6
  // of a bad handle.
  DataFile dir{directory};
  struct Case {
    const char* name;
    std::function<void()> call;
    int code;
  };
  // The file has 100 bytes: from offset 60 a block of 40 just fits and one of 41 does not. A code
  // of -1 means that the call returned.
  const Case cases[] = {
      {"a block past the end of the file", [&] { SeekDataFile(file, 60), ReadDataBlock(file, buffer.data(), 41); },
       100},
      {"a block that just fits", [&] { SeekDataFile(file, 60), ReadDataBlock(file, buffer.data(), 40); }, -1},
      {"a seek on a bad handle", [&] { SeekDataFile(closed, 0); }, 6},
      {"a block read on a bad handle", [&] { ReadDataBlock(closed, buffer.data(), 1); }, 6},
      {"a buffered read on a bad handle", [&] { ReadDataBuffer(closed, buffer.data(), 10); }, 6},
      {"a block read that the system refuses", [&] { ReadDataBlock(dir, buffer.data(), 1); }, 5},
      {"a buffered read that the system refuses", [&] { ReadDataBuffer(dir, buffer.data(), 10); }, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(ExitCodeOf(c.call), c.code) << c.name;
  ::close(directory);
}

}  // namespace
}  // namespace reader
