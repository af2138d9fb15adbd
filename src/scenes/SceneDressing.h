// The game scene's look as authored content: the background variants (one shown per load) and the
// colours the two lights and the ambient light are held at.
#pragma once

#include <array>

#include "engine/math/Types.h"

namespace engine {
class Scene;
class World;
} // namespace engine
class BackgroundHandler;
class LightingManager;

class SceneDressing {
public:
    struct Sky {
        const char* name;
        engine::Rgba top;
        engine::Rgba bottom;
    };
    /// Soft gradients in the game's palette: periwinkle, coral, warm yellow and sea green skies,
    /// each over a pale ground; their tops stay clear of the logo's cyan and blue.
    static const std::array<Sky, 4> SKIES;

    static constexpr engine::Rgba LIGHT01{1.0f, 0.96f, 0.90f, 1};
    static constexpr engine::Rgba LIGHT02{0.80f, 0.84f, 1.0f, 1};
    static constexpr engine::Rgba AMBIENT{0.52f, 0.50f, 0.58f, 1};

    /// A handler over one variant per sky.
    static BackgroundHandler* AddBackgrounds(engine::World& world, engine::Scene& scene);
    /// Create after the lights: it finds them by tag when it wakes.
    /// The ambient light and the two lights, tagged "LIGHT01" and "LIGHT02", of the game's look.
    static void AddLights(engine::World& world, engine::Scene& scene);
    static LightingManager* AddLighting(engine::World& world, engine::Scene& scene);
};
