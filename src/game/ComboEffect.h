// The ring that spreads out under a perfectly dropped tile and fades away.
#pragma once

#include "engine/math/Types.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"

/// Waits at full opacity for 0.1 s plus its delay, then in one second grows to twice its width
/// and depth while fading out, and removes its node.
///
/// One node may stand for several rings of a drop that follow each other at a fixed gap: when a
/// ring ends and repeats are left, the node waits for the next one instead of going. The waiting
/// rings of a drop all look the same (full opacity, start size, one place), so a drop with many
/// rings looks exactly the same drawn with the few nodes that can be seen apart at any moment.
class ComboEffect : public engine::Behaviour<ComboEffect> {
public:
    engine::Ref<engine::MeshFilter> m_mesh; ///< the ring mesh, for the scene's reference only
    engine::Rgba m_color{1};                ///< ring colour; its alpha is animated
    engine::Vec3 m_vStartScaler{1};         ///< local scale at SetUp
    float m_fStateTimer = 0;                ///< seconds into the effect; negative while delayed
    int m_nRepeats = 0;                     ///< rings this node still shows after the current one
    float m_fRepeatGap = 0;                 ///< seconds from the start of one of its rings to the next

    /// Starts the effect from the node's current scale, after `delay` seconds more.
    void SetUp(const engine::Rgba& color, float delay);
    /// After the current ring, shows `times` more, each `gap` seconds after the one before.
    void Repeat(int times, float gap);
    /// Rings still to be shown by this node, the current one included.
    int RingsLeft() const { return 1 + m_nRepeats; }
    void update() override;
};
