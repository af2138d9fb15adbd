// The template of the home page: title over the idle tower, the start prompt, the settings bar and
// the sound switch.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIHomeMenuTemplate {
public:
    static void Build(engine::World& world, engine::SceneNode& folder);
};
