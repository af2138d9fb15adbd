// The dust puffs where rubble lands: a few pooled particle groups fired at a point.
#pragma once

#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class CombineEffect;

class DustPuffPool : public engine::Behaviour<DustPuffPool> {
public:
    static constexpr int POOL = 4;

    engine::Ref<CombineEffect> m_template; ///< inactive particle group template
    std::vector<engine::Ref<CombineEffect>> m_pool;

    /// Makes the pool; each group settles (stopped, switched off) within two frames.
    void start() override;
    /// A puff whose burst is out is stopped, so it switches itself off once its particles are gone.
    void update() override;
    /// A puff at `position` (world) with chips of `color`; when every puff is busy, the one fired
    /// longest ago starts again.
    void Puff(const engine::Vec3& position, const engine::Rgba& color);

private:
    std::size_t m_next = 0;
};
