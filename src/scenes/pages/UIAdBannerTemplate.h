// The template of the banner strip page: the strip on the ad layer, laid out by the page itself.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIAdBannerTemplate {
public:
    static void Build(engine::World& world, engine::SceneNode& folder);
};
