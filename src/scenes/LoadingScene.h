// The loading scene: a meter that fills while the game scene loads.
#pragma once

namespace engine {
class Scene;
class World;
} // namespace engine

class LoadingScene {
public:
    static constexpr const char* kName = "LoadingScene";
    static void Build(engine::World& world, engine::Scene& scene);
};
