// How the games service on this machine is set up: its file, the local player and its timing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/games/LocalLeaderboard.h"

namespace engine {

struct DesktopGamesSettings {
    std::filesystem::path database; ///< the leaderboard file (in the data directory)
    std::string playerId = "local";
    std::string playerName = "You";
    /// Real seconds a sign-in takes before its completion is raised on the service's thread.
    float signInSeconds = 0.25f;
    /// Rows on the leaderboard screen.
    int screenRows = 10;
    /// What a board holds before anyone has played on it.
    std::vector<HouseScore> houseScores;
};

} // namespace engine
