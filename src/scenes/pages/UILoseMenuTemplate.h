// The lose page's template: score card, video offer, replay and the row of small buttons.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UILoseMenuTemplate {
public:
    static void Build(engine::World& world, engine::SceneNode& folder);
};
