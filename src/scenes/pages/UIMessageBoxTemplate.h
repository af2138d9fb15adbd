// The plain message page's template: title, message, yes and no.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIMessageBoxTemplate {
public:
    static void Build(engine::World& world, engine::SceneNode& folder);
};
