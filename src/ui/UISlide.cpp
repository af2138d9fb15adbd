// UISlide: set-up of the two positions and the critically damped slide.
#include "ui/UISlide.h"

#include <limits>

#include "engine/math/CriticalDamp.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"

// The shown and hidden positions are read once, and both movers write the node's local position
// from them. SnapTo jumps and resets the factor, while Slide eases from wherever the factor
// stands, so reversing mid-way does not jump.
void UISlide::SetUpPositions() {
    if (m_bSetUp) return;
    m_vOrgPosition = node()->localPosition();
    m_vOrgHidePosition = m_vOrgPosition;
    if (const engine::SceneNode* marker = node()->findChild("markerOut"))
        m_vOrgHidePosition = m_vOrgPosition + marker->localPosition();
    m_bSetUp = true;
}

void UISlide::SnapTo(const engine::Vec3& hidden) {
    node()->setLocalPosition(hidden);
    m_fTransitionFactor = 0;
}

void UISlide::Slide(const engine::Vec3& hidden) {
    m_fTransitionFactor =
        engine::criticalDamp(m_fTransitionFactor, m_bHide ? 0.0f : 1.0f, m_fVelocity, m_fSmoothDampTime,
                             std::numeric_limits<float>::infinity(), engine::Time::deltaTime());
    // Factor 1 is shown and 0 hidden; 0.25 leaves the element three quarters of the way out.
    node()->setLocalPosition(m_vOrgPosition + (hidden - m_vOrgPosition) * (1 - m_fTransitionFactor));
}
