// The screen side of the games service: where its leaderboard screen is drawn.
#pragma once

#include "engine/platform/games/LeaderboardView.h"

namespace engine {

/// Implemented by the game's leaderboard page. Main thread only; must outlive the service.
class GamesScreenPresenter {
public:
    virtual ~GamesScreenPresenter() = default;
    virtual void showLeaderboard(const LeaderboardView& view) = 0;
};

} // namespace engine
