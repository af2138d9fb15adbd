// The logo scene: the maker's title card over the background while the game scene loads behind it.
#pragma once

namespace engine {
class Scene;
class World;
} // namespace engine

class LogoScene {
public:
    static constexpr const char* kName = "LogoScene";
    static void Build(engine::World& world, engine::Scene& scene);
};
