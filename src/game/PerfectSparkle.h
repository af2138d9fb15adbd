// The sparkle of a perfect drop: a burst of stars off the snapped tile and a glitter that rises
// from it (a pooled scripted effect), and a glow on the tile's top that fades away.
#pragma once

#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "util/EntityStat.h"
#include "util/StatFunc.h"

class MovEffect;
class ObjExplosion;

/// Owns and drives the effects: each frame it runs the playing ones and puts the finished ones
/// away. The burst grows with the combo; its tint is drawn so the last one is rarely repeated.
class PerfectSparkle : public engine::Behaviour<PerfectSparkle> {
public:
    static constexpr int POOL = 4;
    static constexpr int BURST_MIN = 14;
    static constexpr int BURST_MAX = 40;
    static constexpr int BURST_PER_COMBO = 4;
    /// How high the glitter rises above the tile, in world units.
    static constexpr float RISE = 0.9f;
    /// The name of the burst part of the effect template (its emitter's burst is resized).
    static constexpr const char* BURST_PART = "Burst";

    engine::Ref<MovEffect> m_template;          ///< inactive effect template
    engine::Ref<ObjExplosion> m_glowTemplate;   ///< inactive glow template (a flat quad)
    std::vector<engine::Ref<MovEffect>> m_pool; ///< made before the first frame
    EntityStat m_burst{BURST_MIN, BURST_MAX, BURST_MIN};
    PW::StatFunc<engine::Rgba> m_tints;

    PerfectSparkle();
    PerfectSparkle(const PerfectSparkle& other);

    void start() override;
    void update() override;

    /// A perfect drop of `tile` (its top face is at `top`, world) in the `combo`-th perfect drop in a
    /// row, painted `color`.
    void Play(engine::SceneNode& tile, const engine::Vec3& top, const engine::Rgba& color, int combo);

    /// The effect that plays next: a finished one, else the one played longest ago.
    MovEffect* NextEffect();

private:
    void AddTints();
    std::size_t m_next = 0;
};
