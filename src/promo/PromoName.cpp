// PromoName: a whitelist, byte by byte.
#include "promo/PromoName.h"

namespace PW {

namespace {

// Checks and encodes text that goes into file names and addresses, one byte at a time. Both
// functions share one ASCII-only test for letters and digits, which does not depend on the locale.
bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool PromoName::IsSafe(std::string_view name) {
    if (name.empty() || name.size() > MAX_LENGTH) return false;
    // Single dots pass, as in "a.b"; two in a row are refused.
    if (name.find("..") != std::string_view::npos) return false;
    for (const char c : name)
        if (!isAlnum(c) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

std::string PromoName::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (isAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            // High half first: a space, 0x20, becomes "%20". The unsigned cast keeps bytes from
            // 0x80 up from giving a negative index.
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

} // namespace PW
