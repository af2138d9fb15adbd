// Number syntax of tag arguments: locale-free parsing and formatting of integers and floats.
#include "tagfile/TagNumbers.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "tagfile/TagNode.h"

namespace PW {
namespace {

// Parses and formats the numbers of tag arguments without consulting the locale. The integer
// parsers share one path: ReadSignedMagnitude trims the text, takes off the sign and reads up to
// 64 bits of magnitude, then the range of the target type is checked, so the caller's output is
// written only on success. Floats get the same trimming and sign step but leave the digits to
// from_chars. The Append functions add to the end of the given string and keep what it already
// holds.
std::string_view TrimWhiteSpace(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && TagNode::IsWhiteSpace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && TagNode::IsWhiteSpace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Sign and size stay apart so that one reader serves signed and unsigned targets, and so that
// 9223372036854775808, the magnitude of the lowest int64, still fits.
struct SignedMagnitude {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

/// Whitespace, sign and digits; false for anything else or more than 64 bits of magnitude.
bool ReadSignedMagnitude(std::string_view text, SignedMagnitude& out) {
    text = TrimWhiteSpace(text);
    // One sign is taken, and it must touch the digits: trimming is already done, so "- 5" leaves "
    // 5" and fails the digit check.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        out.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    // from_chars would take a second sign; the digits are checked first.
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out.magnitude);
    // More than 64 bits of magnitude comes back as an error from from_chars, not as a wrapped
    // value.
    return error == std::errc() && end == text.data() + text.size();
}

// The negative side reaches one further than the positive. For int32, max is 2147483647, so
// "-2147483648" passes as max + 1 while "2147483648" without a sign is refused.
template <typename Signed> bool ToSigned(const SignedMagnitude& value, Signed& out) {
    const std::uint64_t max = static_cast<std::uint64_t>(std::numeric_limits<Signed>::max());
    if (value.negative) {
        if (value.magnitude > max + 1) return false;
        // Negate in unsigned arithmetic so the most negative value does not overflow.
        out = static_cast<Signed>(0 - value.magnitude);
    } else {
        if (value.magnitude > max) return false;
        out = static_cast<Signed>(value.magnitude);
    }
    return true;
}

} // namespace

bool TagNumbers::ParseInt32(std::string_view text, std::int32_t& out) {
    SignedMagnitude value;
    return ReadSignedMagnitude(text, value) && ToSigned(value, out);
}

bool TagNumbers::ParseInt64(std::string_view text, std::int64_t& out) {
    SignedMagnitude value;
    return ReadSignedMagnitude(text, value) && ToSigned(value, out);
}

bool TagNumbers::ParseUInt32(std::string_view text, std::uint32_t& out) {
    SignedMagnitude value;
    if (!ReadSignedMagnitude(text, value)) return false;
    // "-0" is zero; any other negative number is out of range.
    if (value.negative && value.magnitude != 0) return false;
    // The magnitude is 64 bits wide, so 4294967296 arrives here intact and is refused instead of
    // being cut to 0 by the cast.
    if (value.magnitude > std::numeric_limits<std::uint32_t>::max()) return false;
    out = static_cast<std::uint32_t>(value.magnitude);
    return true;
}

bool TagNumbers::ParseFloat(std::string_view text, float& out) {
    text = TrimWhiteSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Only digits or a point may start the number: this refuses inf, nan and a second sign.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) return false;
    float value = 0.0f;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The end check refuses leftovers: "0x10" stops at the 'x' and "1.5f" at the 'f'. A value such
    // as "1e50" fails through the error code.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = negative ? -value : value;
    return true;
}

void TagNumbers::AppendFloat(std::string& out, float value) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    if (error != std::errc()) return;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    if (e == std::string_view::npos) {
        out.append(text);
        return;
    }
    // Rewrites the exponent that to_chars gives: 1e7 arrives as "1e+07", "1e" is copied here, the
    // '+' is skipped and the zero dropped, which leaves "1e7".
    out.append(text.substr(0, e + 1));
    std::size_t digits = e + 1;
    if (text[digits] == '-') {
        out.push_back('-');
        ++digits;
    } else if (text[digits] == '+') {
        ++digits;
    }
    // The bound keeps the last digit even if it is a zero, so an exponent never ends up empty.
    while (digits + 1 < text.size() && text[digits] == '0')
        ++digits;
    out.append(text.substr(digits));
}

void TagNumbers::AppendInt(std::string& out, std::int64_t value) {
    // The longest int64 text, "-9223372036854775808", has 20 characters, so the conversion cannot
    // run out of room and its error code is not looked at.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void TagNumbers::AppendUInt(std::string& out, std::uint64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace PW
