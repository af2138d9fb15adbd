// The rule a player's name keeps, checked before it is stored.
#pragma once

#include <string>
#include <string_view>

namespace server {

class PlayerName {
public:
    static constexpr std::size_t kMin = 3;
    static constexpr std::size_t kMax = 16;
    /// Why `name` is refused, or "" when it is a name: 3 to 16 ASCII letters, digits, spaces, '-'
    /// or '_', with no space at either end.
    static std::string problem(std::string_view name);
};

} // namespace server
