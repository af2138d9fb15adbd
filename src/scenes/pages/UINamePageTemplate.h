// The name page's template: title, the field, the rules, the problem line, OK and BACK.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UINamePageTemplate {
public:
    static void Build(engine::World& world, engine::SceneNode& folder);
};
