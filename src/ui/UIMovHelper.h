// Slides one UI element between its authored (shown) position and an off-screen hidden position.
#pragma once

#include "engine/math/Types.h"
#include "ui/UISlide.h"

/// The hidden position is the shown one plus the local position of the child "markerOut",
/// multiplied component-wise by the direction mask.
class UIMovHelper : public engine::Behaviour<UIMovHelper, UISlide> {
public:
    engine::Vec3 m_dir{1, 1, 1};

    void awake() override;
    void update() override;

    bool IsShowing() const { return !m_bHide; }
    /// At the hidden position at once, factor 0 (the velocity is kept).
    void Reset();
    engine::Vec3 GetOrgHidePosition() const { return m_vOrgHidePosition * m_dir; }
    engine::Vec3 Dir() const { return m_dir; }
    void Dir(const engine::Vec3& dir) { m_dir = dir; }
};
