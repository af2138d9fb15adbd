// Heap allocation counter for benchmarks: checks that a steady frame allocates nothing.
#pragma once

#include <cstdint>

namespace bench {

/// Allocations made so far through the global operator new (every form), plus those reported with
/// countAllocation and Bullet's that its arena sent to the heap. Read it before and after the code
/// under test; the difference is what that code allocated. Libraries that call malloc themselves are
/// only seen through a hook that reports them (the benchmarks install one for Bullet, which counts
/// what Bullet allocates before a world installs the arena).
std::uint64_t allocCount();

/// Counts one allocation made outside operator new, for a library's allocator hook.
void countAllocation();

} // namespace bench
