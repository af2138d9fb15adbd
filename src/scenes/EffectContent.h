// The game scene's particle effects as authored content: the perfect drop's sparkle and glow, and
// the dust puff where rubble lands.
#pragma once

namespace engine {
class Scene;
class World;
} // namespace engine
class DustPuffPool;
class PerfectSparkle;

class EffectContent {
public:
    /// The sparkle's template (a scripted effect of two parts) and glow template, and their owner.
    static PerfectSparkle* AddPerfectSparkle(engine::World& world, engine::Scene& scene);
    /// The puff's template (a particle group of dust and chips) and its pool.
    static DustPuffPool* AddDustPuffs(engine::World& world, engine::Scene& scene);
};
