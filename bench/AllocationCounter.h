// Counts heap allocations made through operator new, so benchmarks can show a steady frame makes none.
#pragma once

#include <cstdint>

namespace bench {

/// Allocations since the process started (every thread).
std::uint64_t allocationCount();

} // namespace bench
