// The leaderboard server's rules for a player's name, checked before a name is sent.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// 3 to 16 characters, each an ASCII letter, digit, space, '-' or '_', neither first nor last a
/// space: what the server accepts, so the name page refuses the rest before anything is sent.
class PlayerNameRules {
public:
    static constexpr std::size_t kMinLength = 3;
    static constexpr std::size_t kMaxLength = 16;
    /// The rules as the name page shows them.
    static constexpr const char* kText = "3 to 16 letters, digits, spaces, - or _";

    /// What keeps a name from being sent, in the order the rules are checked.
    enum class Problem { None, TooShort, TooLong, Character, EdgeSpace };

    /// A character a name may hold at all.
    static bool allowed(char32_t c);
    /// The first rule `name` breaks (the server checks names with the same rules).
    static Problem check(std::string_view name);
    /// Empty when `name` may be sent; otherwise what is wrong, as the page shows it.
    static std::string problem(std::string_view name);
    /// A name for a player who has not chosen one: "Player " and four digits (from `seed`).
    static std::string suggestion(unsigned seed);
};

} // namespace engine
