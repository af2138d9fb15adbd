// UIMovHelper: set-up of the two positions and the critically damped slide.
#include "ui/UIMovHelper.h"

#include <limits>

#include "engine/math/CriticalDamp.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"

void UIMovHelper::SetUpPositions() {
    if (m_bSetUp) return;
    m_vOrgPosition = node()->localPosition();
    m_vOrgHidePosition = m_vOrgPosition;
    if (const engine::SceneNode* marker = node()->findChild("markerOut"))
        m_vOrgHidePosition = m_vOrgPosition + marker->localPosition();
    m_bSetUp = true;
}

void UIMovHelper::awake() {
    SetUpPositions();
}

void UIMovHelper::Reset() {
    // A page may reset a helper whose node has not woken yet; its positions are taken now then.
    SetUpPositions();
    node()->setLocalPosition(GetOrgHidePosition());
    m_fTransitionFactor = 0;
}

void UIMovHelper::update() {
    m_fTransitionFactor =
        engine::criticalDamp(m_fTransitionFactor, m_bHide ? 0.0f : 1.0f, m_fVelocity, m_fSmoothDampTime,
                             std::numeric_limits<float>::infinity(), engine::Time::deltaTime());
    node()->setLocalPosition(m_vOrgPosition +
                             (GetOrgHidePosition() - m_vOrgPosition) * (1 - m_fTransitionFactor));
}
