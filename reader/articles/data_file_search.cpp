#include "reader/articles/data_file_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/program_file.h"
#include "platform/quote_text.h"
#include "platform/trusted_path.h"

namespace reader {
namespace {

// A missing file, or a missing directory on the way to it.
bool IsMissing(int error_number) { return error_number == ENOENT || error_number == ENOTDIR; }

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// directory/name with "." and ".." taken out and slashes single, as the
// path reads (no link is followed). Done by hand: std::filesystem would
// bring pages of the C++ library into every run for one join.
std::string Join(const std::string& directory, std::string_view name) {
  const std::string path = directory + "/" + std::string(name);
  std::vector<std::string_view> parts;
  const std::string_view whole(path);
  for (std::size_t at = 0; at <= whole.size();) {
    std::size_t end = whole.find('/', at);
    if (end == std::string_view::npos) end = whole.size();
    const std::string_view part = whole.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (path[0] != '/') {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string joined = path[0] == '/' ? "/" : "";
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) joined += '/';
    joined += parts[k];
  }
  return joined.empty() ? "." : joined;
}

}  // namespace

std::vector<DataFilePlace> DataFilePlaces(std::string_view name) {
  std::vector<DataFilePlace> places;
  const std::string here = CurrentDirectory();
  places.push_back({std::string(name), here.empty() ? std::string(name) : Join(here, name), "the current directory"});
  const std::string program = platform::ProgramDirectory();
  if (program.empty()) return places;
  const auto add = [&](const std::string& path, const char* what) {
    const bool seen =
        std::any_of(places.begin(), places.end(), [&](const DataFilePlace& p) { return p.shown == path; });
    if (!seen) places.push_back({path, path, what, true});
  };
  add(Join(program, name), "beside the program");
  add(Join(program + "/" ZAVOVU_DATA_FROM_PROGRAM, name), "the installed data");
  return places;
}

FoundDataFile OpenDataFileFromPlaces(std::string_view name) {
  FoundDataFile found;
  const auto note = [&](const DataFilePlace& place, int error_number, const std::string& why) {
    if (found.tried.empty()) {
      found.error_number = error_number;
      found.tried = "cannot open the data file " + platform::QuoteText(name) + ": ";
    } else {
      found.tried += "; ";
    }
    found.tried += platform::QuoteText(place.shown) + " (" + place.what + "): " + why;
  };
  for (const DataFilePlace& place : DataFilePlaces(name)) {
    // O_NONBLOCK keeps a FIFO without a writer from holding the open; it
    // is cleared once the file proves regular, where it changes nothing.
    int fd = -1;
    do {
      fd = ::open(place.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    const int error_number = errno;
    // Only a regular file is a data file: a FIFO fails every seek, a
    // terminal or another device reads the user's keys or never ends.
    // DOS refuses what is not a file with "access denied", as it does a
    // directory; a device that cannot even be opened (a terminal with no
    // session) is refused for what it is, not for its own error.
    struct stat info {};
    const bool there = fd >= 0 ? ::fstat(fd, &info) == 0 : ::stat(place.path.c_str(), &info) == 0;
    if (there && !S_ISREG(info.st_mode)) {
      if (fd >= 0) ::close(fd);
      note(place, S_ISDIR(info.st_mode) ? EISDIR : EACCES, "not a regular file");
      found.error_number = S_ISDIR(info.st_mode) ? EISDIR : EACCES;
      return found;
    }
    std::string distrust;
    if (fd >= 0 && place.from_program && !platform::IsTrustedFile(fd, place.path, &distrust)) {
      ::close(fd);
      note(place, ENOENT, "not used: " + distrust);
      continue;
    }
    if (fd >= 0) {
      const int flags = ::fcntl(fd, F_GETFL);
      if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
      found.fd = fd;
      found.tried.clear();
      return found;
    }
    note(place, error_number, std::strerror(error_number));
    if (!IsMissing(error_number)) {
      found.error_number = error_number;
      return found;
    }
  }
  return found;
}

}  // namespace reader
