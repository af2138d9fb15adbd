// Integer sums that stop at the type's limits instead of wrapping round (or being undefined).
#pragma once

#include <limits>

namespace engine {

/// a + b, held at the largest or smallest int when the true sum lies beyond it.
inline int saturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

} // namespace engine
