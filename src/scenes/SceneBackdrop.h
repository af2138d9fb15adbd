// What the logo and loading scenes share: the boot component and the full-screen backdrop canvas.
#pragma once

#include "engine/math/Types.h"

namespace engine {
class Scene;
class SceneNode;
class World;
} // namespace engine

class SceneBackdrop {
public:
    /// A "Boot" root with the game's boot component pointing at the UI root template.
    static void AddBoot(engine::World& world, engine::Scene& scene);
    /// The night sky, top and bottom.
    static constexpr engine::Rgba8 SKY_TOP{38, 52, 96, 255};
    static constexpr engine::Rgba8 SKY_BOTTOM{10, 14, 32, 255};

    /// A full-screen canvas (sorting order -100, below the pages) with the night-sky gradient; with
    /// `withSky` false the canvas is clear and a camera paints the sky (a scene with 3D in it).
    static engine::SceneNode* AddCanvas(engine::World& world, engine::Scene& scene, const char* name,
                                        bool withSky = true);
};
