// The article data file "ZAVOVU.EXE": opened once at start-up from the
// current directory and read at the byte ranges of the table of contents.
// Every failure stops the program with the run-time error of DOS.
#pragma once

#include <cstdint>

namespace reader {

// The article a menu item hands to a page show: both ends belong to it.
struct ArticleRange {
  std::int32_t RangeStart = 0;
  std::int32_t RangeEnd = 0;
};

struct DataFile {
  int Handle = -1;  // a Linux file descriptor once open
};

// Opens the data file for the run; a failure stops with the DOS error
// (2 missing, 3 bad path, 4 no handle, 5 access denied, 152 not ready).
void OpenDataFile(DataFile& file);
void CloseDataFile(DataFile& file);

}  // namespace reader
