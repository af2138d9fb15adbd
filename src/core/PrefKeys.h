// Every key the game keeps in the preference store, in one place.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/prefs/MergeRule.h"

namespace PrefKeys {

inline constexpr const char* COINS = "Coins";         ///< int, default 0: coin balance
inline constexpr const char* TOP_SCORE = "TopScore";  ///< int, default 0: best score at the end of runs
inline constexpr const char* RUN_APP = "RunApp";      ///< int, default 0: launches so far
inline constexpr const char* RATE_GAME = "RATE_GAME"; ///< int, default 0: 1 once the player went to rate
inline constexpr const char* SOUND = "SOUND";         ///< int: effects on (1) or off (0)
inline constexpr const char* MUSIC = "MUSIC";         ///< int: music on (1) or off (0)
inline constexpr const char* HAPTICS = "HAPTICS";     ///< int, default 1: vibrations on (1) or off (0)
inline constexpr const char* SOUND_VOLUME = "SOUND_VOLUME"; ///< float, default 1.0: volume of named sounds
inline constexpr const char* CURR_PEN = "CurrPen";          ///< int: selected shop item
inline constexpr const char* ADS_I_MAX = "ads_i_max"; ///< int, default 5: interstitial pacing, upper bound
inline constexpr const char* ADS_I_MIN = "ads_i_min"; ///< int, default 3: interstitial pacing, lower bound
inline constexpr const char* ADS_CB_I = "ads_cb_i";   ///< int, default 0: second network for interstitials
inline constexpr const char* ADS_CB_RV = "ads_cb_rv"; ///< int, default 1: second network for rewarded videos

// The engine keeps one key of its own in the same store: "FULLSCREEN" (int, 1 = desktop fullscreen),
// engine::FullscreenToggle::kPrefKey. No game key may take that name.

/// "Pen" + the item number as at least three digits, zero-padded (item 1: "Pen001", 1234:
/// "Pen1234", -5: "Pen-005"); int, 1 = owned.
inline std::string PenKey(int item) {
    char buf[24];
    const long long n = item;
    std::snprintf(buf, sizeof buf, n < 0 ? "Pen-%03lld" : "Pen%03lld", n < 0 ? -n : n);
    return buf;
}

/// How a session that could not save meets the file when saving works again: what the player
/// earned is added (coins, launches), a best keeps the larger (scores, owned skins), and every
/// switch and setting takes the session's value.
engine::MergeRule MergeRuleOf(std::string_view key);

} // namespace PrefKeys

namespace Info {
/// Games-service settings. The top-score leaderboard's ID is also the preference key of the
/// locally kept best score.
struct GamesServices {
    static constexpr const char* LEADERBOARD_TOP_SCORE = "CgkIbrickloftTOPSC";
};
} // namespace Info
