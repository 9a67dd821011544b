// A block taken from the magazine's heap for the length of a page show. It
// is given back where the show says; a run-time error stop that unwinds
// past it gives it back too, so nothing is left taken when the run ends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reader/screen/run_time.h"

namespace reader {

struct HeapBlock {
  Heap& heap;
  std::size_t size = 0;
  std::uint8_t* data = nullptr;

  HeapBlock(Heap& from, std::size_t bytes) : heap(from), size(bytes), data(GetMem(from, bytes)) {}
  HeapBlock(const HeapBlock&) = delete;
  HeapBlock& operator=(const HeapBlock&) = delete;
  ~HeapBlock() { GiveBack(); }

  void GiveBack() {
    if (data) FreeMem(heap, data, size);
    data = nullptr;
  }
};

}  // namespace reader
