// The template of the settings page: a card with share, more games and back.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UISettingsMenuTemplate {
public:
    static void Build(engine::World& world, engine::SceneNode& folder);
};
