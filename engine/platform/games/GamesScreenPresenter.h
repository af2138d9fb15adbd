// The screen side of the games service: where its leaderboard screen and name page are drawn.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/platform/games/LeaderboardView.h"

namespace engine {

/// Implemented by the game's leaderboard page. Main thread only; must outlive the service.
class GamesScreenPresenter {
public:
    virtual ~GamesScreenPresenter() = default;
    virtual void showLeaderboard(const LeaderboardView& view) = 0;

    /// The name the player goes by on a shared board: the name page, opened with `current`; `done`
    /// gets the name the player confirmed (the service's rules already checked) or none when they
    /// went back. A presenter without a name page answers none at once.
    using NameChosen = std::function<void(std::optional<std::string> name)>;
    // NOLINTNEXTLINE(performance-unnecessary-value-param): a presenter with a name page keeps it
    virtual void askName(const std::string& current, NameChosen done) {
        (void)current;
        if (done) done(std::nullopt);
    }
};

} // namespace engine
