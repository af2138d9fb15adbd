// The template of the HUD page: the run's score at the top of the screen.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIHudMenuTemplate {
public:
    static void Build(engine::World& world, engine::SceneNode& folder);
};
