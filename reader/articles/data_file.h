// The article data file "ZAVOVU.EXE": opened once at start-up from the
// current directory, or where data_file_search.h says, and read at the byte ranges of the table of contents.
// Every failure stops the program with the run-time error of DOS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace reader {

// Its name, in the places searched for it.
inline constexpr std::string_view kDataFileName = "ZAVOVU.EXE";

// The article a menu item hands to a page show: both ends belong to it.
struct ArticleRange {
  std::int32_t RangeStart = 0;
  std::int32_t RangeEnd = 0;
};

struct DataFile {
  int Handle = -1;  // a Linux file descriptor once open
};

// Opens the data file for the run; a failure stops with the DOS error
// (2 missing, 3 bad path, 4 no handle, 5 access denied: also anything
// not a regular file, such as a directory, a FIFO or a device; 152 not
// ready).
void OpenDataFile(DataFile& file);
void CloseDataFile(DataFile& file);

// Sets the file position to a byte offset from the start of the file. The
// offset goes to DOS as a 32-bit unsigned number, so a negative one lies far
// beyond the end; a position past the end is no error by itself.
void SeekDataFile(DataFile& file, std::int32_t offset);

// Reads count bytes from the file position and demands all of them: fewer
// stops with run-time error 100. A failed read stops with the DOS error.
void ReadDataBlock(DataFile& file, std::uint8_t* buffer, std::size_t count);

// Reads up to count bytes from the file position and says how many arrived;
// fewer, down to none at the end of the file, is no error.
std::size_t ReadDataBuffer(DataFile& file, std::uint8_t* buffer, std::size_t count);

}  // namespace reader
