// How each stored key is merged when saving had to wait.
#include "core/PrefKeys.h"

namespace PrefKeys {

engine::MergeRule MergeRuleOf(std::string_view key) {
    if (key == COINS || key == RUN_APP) return engine::MergeRule::Add;
    if (key == TOP_SCORE || key == Info::GamesServices::LEADERBOARD_TOP_SCORE) return engine::MergeRule::Max;
    // "Pen" and digits: a skin owned in either stays owned.
    if (key.starts_with("Pen") && key.size() > 3 && key != CURR_PEN) return engine::MergeRule::Max;
    return engine::MergeRule::Replace;
}

} // namespace PrefKeys
