// The template of the leaderboard page: a card with the table, the player's standing, a back button.
#pragma once

#include "scenes/kit/PageRegistration.h"

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UILeaderboardMenuTemplate {
public:
    /// Its place among the pages and its builder (found by the build, see PageRegistration).
    static PageRegistration Registration();
    static constexpr int kRows = 10;
    static void Build(engine::World& world, engine::SceneNode& folder);
};
