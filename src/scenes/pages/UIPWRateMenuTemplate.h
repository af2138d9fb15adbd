// The general rate page's template: the game's rate prompt layout on the general page.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIPWRateMenuTemplate {
public:
    static void Build(engine::World& world, engine::SceneNode& folder);
};
