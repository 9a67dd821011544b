#include "reader/articles/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "reader/run_time.h"
#include "reader/table_of_contents.h"

namespace reader {

void OpenDataFile(DataFile& file) {
  // The magazine only reads its data file, so it opens it for reading: a
  // data file that may be read but not written still works (DOS opened it
  // for reading and writing and refused such a file).
  const std::string name(kDataFileName);
  int fd = -1;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) RunError(DosErrorFromErrno(errno), 0x0000, 0x00F3);
  // Linux opens a directory for reading; DOS refuses it with access denied.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    RunError(DosErrorFromErrno(EISDIR), 0x0000, 0x00F3);
  }
  file.Handle = fd;
}

void CloseDataFile(DataFile& file) {
  if (file.Handle < 0) return;
  const int result = ::close(file.Handle);
  file.Handle = -1;
  if (result != 0 && errno != EINTR) RunError(DosErrorFromErrno(errno), 0x0000, 0x0104);
}

}  // namespace reader
