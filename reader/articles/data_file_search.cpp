/*
 * Builds a list of candidate paths and opens the first that works. DataFilePlaces makes the list
 * afresh for each call, and OpenDataFileFromPlaces walks it in order, gathering one line of
 * failures as it goes. The descriptor it returns is the caller's to close.
 */
#include "reader/articles/data_file_search.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "platform/program_file.h"

namespace reader {
namespace {

// A missing file, or a missing directory on the way to it.
bool IsMissing(int error_number) { return error_number == ENOENT || error_number == ENOTDIR; }

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string Join(const std::string& directory, std::string_view name) {
  return (std::filesystem::path(directory) / name).lexically_normal().string();
}

}  // namespace

std::vector<DataFilePlace> DataFilePlaces(std::string_view name) {
  std::vector<DataFilePlace> places;
  const std::string here = CurrentDirectory();
  places.push_back({std::string(name), here.empty() ? std::string(name) : Join(here, name), "the current directory"});
  const std::string program = platform::ProgramDirectory();
  if (program.empty()) return places;
  const auto add = [&](const std::string& path, const char* what) {
    // The first place's path is the bare name, so only shown can reveal that the current directory
    // is the program's own.
    const bool seen =
        std::any_of(places.begin(), places.end(), [&](const DataFilePlace& p) { return p.shown == path; });
    if (!seen) places.push_back({path, path, what});
  };
  add(Join(program, name), "beside the program");
  add(Join(program + "/" ZAVOVU_DATA_FROM_PROGRAM, name), "the installed data");
  return places;
}

FoundDataFile OpenDataFileFromPlaces(std::string_view name) {
  FoundDataFile found;
  for (const DataFilePlace& place : DataFilePlaces(name)) {
    int fd = -1;
    do {
      fd = ::open(place.path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      found.fd = fd;
      // error_number may still hold an earlier miss here; fd alone tells success.
      found.tried.clear();
      return found;
    }
    // Saved at once, as the string work below may change errno.
    const int error_number = errno;
    // An empty tried marks the first failure, so its error stays unless a later one is not a
    // missing file.
    if (found.tried.empty()) {
      found.error_number = error_number;
      found.tried = "cannot open the data file " + std::string(name) + ": ";
    } else {
      found.tried += "; ";
    }
    found.tried += place.shown + " (" + place.what + "): " + std::strerror(error_number);
    if (!IsMissing(error_number)) {
      found.error_number = error_number;
      return found;
    }
  }
  return found;
}

}  // namespace reader
