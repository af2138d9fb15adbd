// What the logo and loading scenes share: the boot component and the full-screen backdrop canvas.
#pragma once

namespace engine {
class Scene;
class SceneNode;
class World;
} // namespace engine

class SceneBackdrop {
public:
    /// A "Boot" root with the game's boot component pointing at the UI root template.
    static void AddBoot(engine::World& world, engine::Scene& scene);
    /// A full-screen canvas (sorting order -100, below the pages) with the night-sky gradient.
    static engine::SceneNode* AddCanvas(engine::World& world, engine::Scene& scene, const char* name);
};
