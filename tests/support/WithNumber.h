// A prefix and a number as one string ("x35", "V2"), for expected labels and made-up names.
#pragma once

#include <string>

namespace test {

/// Built by appending: GCC 12 reports a false -Wstringop-overflow for a literal + a temporary
/// string once the optimiser inlines it (Release builds of the tests).
inline std::string withNumber(const char* prefix, long long number) {
    std::string s = prefix;
    s += std::to_string(number);
    return s;
}

} // namespace test
