// The run-time services the magazine stands on besides the screen: the
// run-time error stop, the DOS error numbers of file failures, and the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace reader {

// Run-time error numbers the magazine can stop with.
enum class RunErrorCode : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kDiskReadError = 100,
  kDriveNotReady = 152,
  kHeapOverflow = 203,
};

// "Runtime error NNN at SSSS:OOOO.\r\n", the report of the stop.
std::string FormatRunErrorReport(int code, std::uint16_t segment, std::uint16_t offset);

// Ends the program at once: the report goes to standard output and the
// error number becomes the exit code. The shutdown steps do not run. A
// note, when given, is one more line for the user on standard error.
[[noreturn]] void RunError(int code, std::uint16_t segment = 0x0000, std::uint16_t offset = 0x0000,
                           const std::string& note = {});

// The DOS error number for a failed Linux file operation (errno).
int DosErrorFromErrno(int error_number);

// The heap the page shows take their blocks from. A request the heap cannot
// meet stops the program with run-time error 203; tests shrink the heap.
struct Heap {
  std::size_t CapacityBytes = 640 * 1024;
  std::size_t UsedBytes = 0;
  std::size_t BlocksTaken = 0;  // blocks handed out over the run
};

std::uint8_t* GetMem(Heap& heap, std::size_t size);
void FreeMem(Heap& heap, std::uint8_t* block, std::size_t size);

}  // namespace reader
