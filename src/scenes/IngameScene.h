// The game scene "IngameScene": the tower on its holder, limits, rubble catcher, combo ring, lights, camera.
#pragma once

#include <array>

#include "engine/math/Types.h"
#include "engine/render/MeshData.h"

namespace engine {
class Scene;
class World;
} // namespace engine

/// Authored content. The tower is a ring of RING_TILES tiles stacked below the first moving tile,
/// so it reads as a tall column whose foot is below the bottom of the screen; the holder sits at
/// the origin and the upper limit just above it, so the top of the tower stays near the origin,
/// which the camera shows in the upper middle of a portrait screen.
class IngameScene {
public:
    static constexpr const char* NAME = "IngameScene";

    static constexpr int RING_TILES = 40;
    static constexpr float TILE_WIDTH = 1.0f;
    static constexpr float TILE_HEIGHT = 0.12f;
    static constexpr float ABOVE_LIMIT_Y = 0.0f;
    static constexpr float BEHIDE_LIMIT_Y = -1.0f;
    static constexpr float CATCHER_Y = -12.0f;
    /// Combo rings are scaled by 0.1222 of the tile's width, so the ring mesh is authored about
    /// 1 / 0.1222 tile widths across: its inner edge is the tile's edge.
    static constexpr float RING_INNER_HALF = 0.5f / 0.12222222f;
    static constexpr float RING_OUTER_HALF = RING_INNER_HALF * 1.14f;

    /// P0..P3: the tower climbs from P2 through P3 to P0 and back, then through P1 to P0 and back.
    /// The game's own palette (the shop's first skin); the tower is painted in the selected skin.
    static const std::array<engine::Rgba8, 4> PALETTE;
    /// The sky behind the tower, top and bottom of the screen.
    static constexpr engine::Rgba SKY_TOP{0.55f, 0.62f, 0.84f, 1};
    static constexpr engine::Rgba SKY_BOTTOM{0.97f, 0.83f, 0.80f, 1};

    /// Registers the builder under NAME.
    static void Register(engine::World& world);
    static void Build(engine::World& world, engine::Scene& scene);

    /// A flat square frame in the XZ plane, facing up, centred on the origin.
    static engine::MeshData ComboRingMesh(float innerHalf, float outerHalf);
};
