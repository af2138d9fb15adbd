// The rule a player's name keeps, checked before it is stored.
#pragma once

#include <string>
#include <string_view>

namespace server {

class PlayerName {
public:
    /// Why `name` is refused, or "" when it is a name: 3 to 16 ASCII letters, digits, spaces, '-'
    /// or '_', with no space at either end (engine::PlayerNameRules, the game's own rules).
    static std::string problem(std::string_view name);
};

} // namespace server
