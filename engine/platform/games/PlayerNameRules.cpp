// PlayerNameRules: the character set, the length and the spaces at the ends.
#include "engine/platform/games/PlayerNameRules.h"

namespace engine {

// Tests a name by length, then characters, then end spaces, and stops at the first failure.
// problem() turns that result into display text, with an empty string for a name that passes.
bool PlayerNameRules::allowed(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_';
}

PlayerNameRules::Problem PlayerNameRules::check(std::string_view name) {
    if (name.size() < kMinLength) return Problem::TooShort;
    if (name.size() > kMaxLength) return Problem::TooLong;
    // Length and characters are both judged by byte, so a two-byte UTF-8 letter counts twice and
    // is then refused here.
    for (const char c : name)
        if (!allowed(static_cast<unsigned char>(c))) return Problem::Character;
    if (name.front() == ' ' || name.back() == ' ') return Problem::EdgeSpace;
    return Problem::None;
}

std::string PlayerNameRules::problem(std::string_view name) {
    switch (check(name)) {
    case Problem::None:
        return {};
    case Problem::TooShort:
        return "TOO SHORT: AT LEAST 3";
    case Problem::TooLong:
        return "TOO LONG: AT MOST 16";
    case Problem::Character:
        return "ONLY LETTERS, DIGITS, SPACES, - AND _";
    case Problem::EdgeSpace:
        return "NO SPACE AT THE START OR END";
    }
    return {};
}

std::string PlayerNameRules::suggestion(unsigned seed) {
    // The remainder is 0 to 8999, so the number has four digits: seed 9005 gives "Player 1005", 11
    // characters.
    std::string digits = std::to_string(1000 + seed % 9000);
    return "Player " + digits;
}

} // namespace engine
