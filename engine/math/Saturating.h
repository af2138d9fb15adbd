// Integer sums that stop at the type's limits instead of wrapping round (or being undefined), and
// wide numbers from outside narrowed to the range of what they set.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

/// a + b, held at the largest or smallest int when the true sum lies beyond it.
inline int saturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

/// `value` held to `lo`..`hi` in 64-bit arithmetic, then narrowed: 9223372036854775807 and
/// 4294967307 are `hi`, never what their low 32 bits happen to say.
constexpr int saturateToInt(std::int64_t value, int lo, int hi) {
    return static_cast<int>(std::clamp<std::int64_t>(value, lo, hi));
}

} // namespace engine
