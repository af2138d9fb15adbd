// The share page's template: authored hidden and fully opaque; its buttons act through bindings.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIShareMenuTemplate {
public:
    static void Build(engine::World& world, engine::SceneNode& folder);
};
