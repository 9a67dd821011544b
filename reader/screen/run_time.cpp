/*
 * Failures become a thrown platform::ProgramExit that carries the exit code, the report and the
 * note. DosErrorFromErrno turns a failed file call into such a code, while GetMem stops with its
 * own. GetMem and FreeMem share the byte count in Heap, so a block must be freed with the size it
 * was taken with.
 */
#include "reader/screen/run_time.h"

#include <cerrno>
#include <cstdio>
#include <new>

#include "platform/program_exit.h"

namespace reader {

std::string FormatRunErrorReport(int code, std::uint16_t segment, std::uint16_t offset) {
  char text[64];
  // Code 2 at 0:0 prints as "Runtime error 002 at 0000:0000."; the remainder keeps larger codes to
  // three digits.
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n", code % 1000, segment, offset);
  return text;
}

void RunError(int code, std::uint16_t segment, std::uint16_t offset, const std::string& note) {
  throw platform::ProgramExit{code, FormatRunErrorReport(code, segment, offset), note};
}

int DosErrorFromErrno(int error_number) {
  switch (error_number) {
    case ENOENT:
      return static_cast<int>(RunErrorCode::kFileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return static_cast<int>(RunErrorCode::kPathNotFound);
    case EMFILE:
    case ENFILE:
      return static_cast<int>(RunErrorCode::kTooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return static_cast<int>(RunErrorCode::kAccessDenied);
    case EBADF:
      return static_cast<int>(RunErrorCode::kInvalidHandle);
    default:
      // A device that fails (EIO, a missing medium, a vanished device) is
      // the PC's drive-not-ready critical error: 150 + 2.
      return static_cast<int>(RunErrorCode::kDriveNotReady);
  }
}

std::uint8_t* GetMem(Heap& heap, std::size_t size) {
  // Comparing with the room left avoids the overflow that UsedBytes + size could have.
  if (size > heap.CapacityBytes - heap.UsedBytes) RunError(static_cast<int>(RunErrorCode::kHeapOverflow));
  // The nothrow form returns null, so real memory running out ends in the same error 203 instead
  // of std::bad_alloc.
  auto* block = new (std::nothrow) std::uint8_t[size];
  if (!block) RunError(static_cast<int>(RunErrorCode::kHeapOverflow));
  // Counted only once the block exists, so a refused request leaves the totals as they were.
  heap.UsedBytes += size;
  ++heap.BlocksTaken;
  return block;
}

void FreeMem(Heap& heap, std::uint8_t* block, std::size_t size) {
  delete[] block;
  heap.UsedBytes -= size;
}

}  // namespace reader
