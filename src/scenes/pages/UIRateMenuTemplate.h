// The game's rate prompt's template; the general rate page reuses its layout.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIRateMenuTemplate {
public:
    static void Build(engine::World& world, engine::SceneNode& folder);
    /// The card, the title and message, five tile stars, rate, later and back, under `root`.
    static void Layout(engine::World& world, engine::SceneNode& root);
};
