// Per-tile record of the scale a tile was made with and the scale it is meant to have.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

class Stack : public engine::Behaviour<Stack> {
public:
    engine::Vec3 m_vOrgScale{1};
    engine::Vec3 m_vDesiredScale{1};

    /// Both scales start as the tile's local scale.
    void awake() override;

    const engine::Vec3& DesiredScale() const { return m_vDesiredScale; }
    void DesiredScale(const engine::Vec3& scale) { m_vDesiredScale = scale; }
};
