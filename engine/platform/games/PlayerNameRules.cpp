// PlayerNameRules: the character set, the length and the spaces at the ends.
#include "engine/platform/games/PlayerNameRules.h"

namespace engine {

bool PlayerNameRules::allowed(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_';
}

std::string PlayerNameRules::problem(std::string_view name) {
    if (name.size() < kMinLength) return "TOO SHORT: AT LEAST 3";
    if (name.size() > kMaxLength) return "TOO LONG: AT MOST 16";
    for (const char c : name)
        if (!allowed(static_cast<unsigned char>(c))) return "ONLY LETTERS, DIGITS, SPACES, - AND _";
    if (name.front() == ' ' || name.back() == ' ') return "NO SPACE AT THE START OR END";
    return {};
}

std::string PlayerNameRules::suggestion(unsigned seed) {
    std::string digits = std::to_string(1000 + seed % 9000);
    return "Player " + digits;
}

} // namespace engine
