#pragma once

#include <cstddef>

namespace engine::bench
{

/// Heap allocations made so far by this program. A benchmark that links
/// bench/alloc/AllocationCounter.cpp replaces the global operator new to count them, so a timed loop
/// can report (and prove) that it allocates nothing.
std::size_t AllocationCount();

}
