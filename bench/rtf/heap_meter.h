#pragma once

#include <cstddef>

// Heap bytes in use and their peak, counted by the benchmark program's own
// operator new and delete, so that a case can report the memory it needed.
namespace lintaro::bench {

std::size_t HeapInUse();
std::size_t HeapPeak();
void ResetHeapPeak();  // the peak starts again from what is in use now

}  // namespace lintaro::bench
