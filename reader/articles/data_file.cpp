#include "reader/articles/data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "reader/articles/data_file_search.h"
#include "reader/screen/run_time.h"

namespace reader {
namespace {

// Where each file service stands in the program, for the error report.
constexpr std::uint16_t kFileCodeSegment = 0x0000;
constexpr std::uint16_t kOpenOffset = 0x00F3;
constexpr std::uint16_t kCloseOffset = 0x0104;
constexpr std::uint16_t kSeekOffset = 0x0122;
constexpr std::uint16_t kBlockReadOffset = 0x0141;
constexpr std::uint16_t kBufferReadOffset = 0x0163;

// Reads until count bytes arrived or the file ends; the count that arrived,
// or -1 with errno set when the read itself failed.
ssize_t ReadFully(int handle, std::uint8_t* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(handle, buffer + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

void OpenDataFile(DataFile& file) {
  // The magazine only reads its data file, so it opens it for reading: a
  // data file that may be read but not written still works (DOS opened it
  // for reading and writing and refused such a file).
  const FoundDataFile found = OpenDataFileFromPlaces(kDataFileName);
  const int fd = found.fd;
  // The search hands back regular files only: a directory or a device
  // comes back as an error, refused as DOS refuses it.
  if (fd < 0) RunError(DosErrorFromErrno(found.error_number), kFileCodeSegment, kOpenOffset, found.tried);
  file.Handle = fd;
}

void CloseDataFile(DataFile& file) {
  if (file.Handle < 0) return;
  const int result = ::close(file.Handle);
  file.Handle = -1;
  if (result != 0 && errno != EINTR) RunError(DosErrorFromErrno(errno), kFileCodeSegment, kCloseOffset);
}

void SeekDataFile(DataFile& file, std::int32_t offset) {
  const auto position = static_cast<off_t>(static_cast<std::uint32_t>(offset));
  if (::lseek(file.Handle, position, SEEK_SET) < 0) {
    RunError(DosErrorFromErrno(errno), kFileCodeSegment, kSeekOffset);
  }
}

void ReadDataBlock(DataFile& file, std::uint8_t* buffer, std::size_t count) {
  const ssize_t arrived = ReadFully(file.Handle, buffer, count);
  if (arrived < 0) RunError(DosErrorFromErrno(errno), kFileCodeSegment, kBlockReadOffset);
  if (static_cast<std::size_t>(arrived) < count) {
    RunError(static_cast<int>(RunErrorCode::kDiskReadError), kFileCodeSegment, kBlockReadOffset);
  }
}

std::size_t ReadDataBuffer(DataFile& file, std::uint8_t* buffer, std::size_t count) {
  const ssize_t arrived = ReadFully(file.Handle, buffer, count);
  if (arrived < 0) RunError(DosErrorFromErrno(errno), kFileCodeSegment, kBufferReadOffset);
  return static_cast<std::size_t>(arrived);
}

}  // namespace reader
