// Counts heap allocations made by the benchmark binary (global operator new is replaced once).
#pragma once

#include <cstdint>

namespace bench {
/// Allocations since the process started.
std::uint64_t allocCount();
} // namespace bench
