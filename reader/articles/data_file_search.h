// Where the data file is looked for, in order: the current directory, as
// DOS did and as existing callers rely on; beside the program's own file;
// then the installed data directory, found from the program's file so that
// an installed tree works wherever it was unpacked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reader {

struct DataFilePlace {
  std::string path;   // as opened: the bare name for the current directory
  std::string shown;  // as the user reads it: an absolute path where known
  const char* what;   // "the current directory", ...
  // Found from the program's own file: used only where IsTrustedFile.
  bool from_program = false;
};

// The places in the order they are tried, each directory once.
std::vector<DataFilePlace> DataFilePlaces(std::string_view name);

struct FoundDataFile {
  int fd = -1;           // open for reading, or -1
  int error_number = 0;  // the errno that stops the search when fd is -1
  std::string tried;     // one line: each place tried and why it failed
};

// Opens the data file from the first place that has it. Only a missing
// file moves on to the next place: one that is there but cannot be opened
// stops the search with its own error, as it is the user's file. When all
// are missing, the error is the current directory's, as it always was.
// Anything there that is not a regular file (a directory, a FIFO, a
// device) stops the search as refused, without waiting on it. A file found
// from the program's place in a tree others could write is passed over as
// if it were missing, and the line says why.
FoundDataFile OpenDataFileFromPlaces(std::string_view name);

}  // namespace reader
