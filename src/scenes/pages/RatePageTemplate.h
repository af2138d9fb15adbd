// The rate prompt's template (the game's own and the general one share the layout).
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class RatePageTemplate {
public:
    /// The game's rate prompt (UIRateMenu).
    static void Build(engine::World& world, engine::SceneNode& folder);
    /// The general rate page (UIPWRateMenu).
    static void BuildGeneral(engine::World& world, engine::SceneNode& folder);
};
