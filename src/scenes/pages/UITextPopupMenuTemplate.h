// The template of the text popup page: one line over the top of the tower.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UITextPopupMenuTemplate {
public:
    static void Build(engine::World& world, engine::SceneNode& folder);
};
