// Number syntax of tag arguments: locale-free parsing and formatting of integers and floats.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace PW {

/// Integers are optional whitespace, an optional sign and decimal digits; floats are optional
/// whitespace, an optional sign, digits with an optional "." fraction and an optional exponent.
/// Whitespace may also trail. The decimal point is always ".", whatever the process locale says.
class TagNumbers {
public:
    /// False, leaving `out` alone, for anything else or a value outside the type's range.
    static bool ParseInt32(std::string_view text, std::int32_t& out);
    static bool ParseUInt32(std::string_view text, std::uint32_t& out);
    static bool ParseInt64(std::string_view text, std::int64_t& out);
    /// Refuses "inf", "nan", hexadecimal and magnitudes a float cannot hold.
    static bool ParseFloat(std::string_view text, float& out);

    /// At most 7 significant digits, no trailing zeros, exponent form for magnitudes from 1e7 up
    /// and below 1e-4. The exponent has no plus sign and no leading zeros ("1e7", "2.5e-6") so that
    /// the bracketed-list readers, which stop at '+', read it back.
    static void AppendFloat(std::string& out, float value);
    static void AppendInt(std::string& out, std::int64_t value);
    static void AppendUInt(std::string& out, std::uint64_t value);
};

} // namespace PW
