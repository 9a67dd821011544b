/*
 * Checks how a fatal run-time error is reported, how Linux error numbers turn into DOS ones, and
 * how the heap counts its bytes. Fatal errors arrive as a thrown ProgramExit, so a FAIL after the
 * call is reached only if the call returns.
 */
#include "reader/screen/run_time.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/program_exit.h"

namespace reader {
namespace {

TEST(RunError, ReportsThreeDigitsAnAddressAndEndsWithTheNumber) {
  try {
    RunError(2, 0x0ABC, 0x00F1);
    FAIL();
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 2);
    EXPECT_EQ(exit.report, "Runtime error 002 at 0ABC:00F1.\r\n");
  }
  EXPECT_EQ(FormatRunErrorReport(203, 0, 0x1234), "Runtime error 203 at 0000:1234.\r\n");
}

TEST(DosErrorFromErrno, MapsLinuxErrorsToDosNumbers) {
  const std::pair<int, int> cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4}, {ENFILE, 4},  {EACCES, 5},
                                       {EISDIR, 5}, {EROFS, 5},   {EIO, 152},  {ENXIO, 152}, {EBADF, 6}};
  for (const auto& [linux_error, dos_error] : cases) {
    EXPECT_EQ(DosErrorFromErrno(linux_error), dos_error) << "errno " << linux_error;
  }
}

TEST(Heap, AnExhaustedHeapStopsWith203) {
  Heap heap;
  // The 16000-byte page leaves 1000 bytes, 24 too few for the 1024 asked for next.
  heap.CapacityBytes = 17000;
  std::uint8_t* page = GetMem(heap, 16000);
  EXPECT_EQ(heap.UsedBytes, 16000u);
  try {
    GetMem(heap, 1024);
    FAIL();
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 203);
    EXPECT_EQ(exit.report.substr(0, 18), "Runtime error 203 ");
  }
  FreeMem(heap, page, 16000);
  // Zero here also shows that the refused 1024 bytes were not added to the count.
  EXPECT_EQ(heap.UsedBytes, 0u);
  FreeMem(heap, GetMem(heap, 1024), 1024);
}

}  // namespace
}  // namespace reader
