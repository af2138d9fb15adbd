// The ring that spreads out under a perfectly dropped tile and fades away.
#pragma once

#include "engine/math/Types.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"

/// Waits at full opacity for 0.1 s plus its delay, then in one second grows to twice its width
/// and depth while fading out, and removes its node.
class ComboEffect : public engine::Behaviour<ComboEffect> {
public:
    engine::Ref<engine::MeshFilter> m_mesh; ///< the ring mesh, for the scene's reference only
    engine::Rgba m_color{1};                ///< ring colour; its alpha is animated
    engine::Vec3 m_vStartScaler{1};         ///< local scale at SetUp
    float m_fStateTimer = 0;                ///< seconds into the effect; negative while delayed

    /// Starts the effect from the node's current scale, after `delay` seconds more.
    void SetUp(const engine::Rgba& color, float delay);
    void update() override;
};
