// The template of the leaderboard page: a card with the table, the player's standing, a back button.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UILeaderboardMenuTemplate {
public:
    static constexpr int kRows = 10;
    static void Build(engine::World& world, engine::SceneNode& folder);
};
