// PlayerName: the game's own name rules (the name page checks the same before it sends), with
// the API's wording of what is wrong.
#include "api/PlayerName.h"

#include "engine/platform/games/PlayerNameRules.h"

namespace server {

std::string PlayerName::problem(std::string_view name) {
    using Problem = engine::PlayerNameRules::Problem;
    switch (engine::PlayerNameRules::check(name)) {
    case Problem::None:
        return {};
    case Problem::TooShort:
    case Problem::TooLong:
        return "a name has 3 to 16 characters";
    case Problem::Character:
        return "a name has only letters, digits, spaces, '-' and '_'";
    case Problem::EdgeSpace:
        return "a name does not start or end with a space";
    }
    return {};
}

} // namespace server
