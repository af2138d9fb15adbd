// The rule for names that come from the downloaded app list: short names become part of a picture
// address and of a cache file name, bundle identifiers part of a store link.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace PW {

class PromoName {
public:
    /// Longer names are refused: a cache file name must stay far below the file system's limit.
    static constexpr std::size_t MAX_LENGTH = 64;

    /// Letters, digits, '-', '_' and '.', at most MAX_LENGTH of them, and no "..": such a name can
    /// neither leave the cache folder nor change what an address asks for.
    static bool IsSafe(std::string_view name);
    /// Every byte but the unreserved ones (letters, digits, "-._~") as %XX.
    static std::string PercentEncode(std::string_view text);
};

} // namespace PW
