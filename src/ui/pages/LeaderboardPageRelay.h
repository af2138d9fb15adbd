// The presenter the games service is built with: hands its leaderboard screen and name page to
// the live pages.
#pragma once

#include "engine/platform/games/GamesScreenPresenter.h"

/// Made before the service and kept until it is gone (the page itself comes and goes with the UI
/// root). Without a page the screen is dropped with a warning.
class LeaderboardPageRelay : public engine::GamesScreenPresenter {
public:
    void showLeaderboard(const engine::LeaderboardView& view) override;
    void askName(const std::string& current, NameChosen done) override;
};
