// The dust puffs where a player sees rubble go: a few pooled particle groups, fired where a falling
// piece leaves the bottom of the screen (the catcher far below is never in view).
#pragma once

#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class CombineEffect;

class DustPuffPool : public engine::Behaviour<DustPuffPool> {
public:
    static constexpr int POOL = 4;
    /// A followed piece puffs when its centre comes this share of the screen height above the
    /// bottom edge: low enough to read as leaving, high enough that the puff shows.
    static constexpr float EDGE_SHARE = 0.04f;

    engine::Ref<CombineEffect> m_template; ///< inactive particle group template
    std::vector<engine::Ref<CombineEffect>> m_pool;

    /// Makes the pool; each group settles (stopped, switched off) within two frames.
    void start() override;
    /// A puff whose burst is out is stopped, so it switches itself off once its particles are gone;
    /// a followed piece that reaches the bottom edge puffs there.
    void update() override;
    /// Watches a falling piece until it leaves the screen's bottom (or is gone).
    void Follow(engine::SceneNode* piece);
    /// A puff at `position` only when the main camera shows that point.
    void PuffIfSeen(const engine::Vec3& position, const engine::Rgba& color);
    /// The colour of a piece's chips: its mesh's first vertex colour, white without one.
    static engine::Rgba ChipColor(const engine::SceneNode& piece);
    /// A puff at `position` (world) with chips of `color`; when every puff is busy, the one fired
    /// longest ago starts again.
    void Puff(const engine::Vec3& position, const engine::Rgba& color);

private:
    /// Puffs for the followed pieces that reached the edge; forgets those and the gone ones.
    void PuffAtTheEdge();

    std::vector<engine::Ref<engine::SceneNode>> m_falling;
    std::size_t m_next = 0;
};
