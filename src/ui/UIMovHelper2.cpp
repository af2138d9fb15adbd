// UIMovHelper2: the slide between the shown position and the unmasked hidden position.
#include "ui/UIMovHelper2.h"

#include <limits>

#include "engine/math/CriticalDamp.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"

void UIMovHelper2::SetUpPositions() {
    if (m_bSetUp) return;
    m_vOrgPosition = node()->localPosition();
    m_vOrgHidePosition = m_vOrgPosition;
    if (const engine::SceneNode* marker = node()->findChild("markerOut"))
        m_vOrgHidePosition = m_vOrgPosition + marker->localPosition();
    m_bSetUp = true;
}

void UIMovHelper2::awake() {
    SetUpPositions();
}

void UIMovHelper2::Reset() {
    SetUpPositions();
    node()->setLocalPosition(m_vOrgHidePosition);
    m_fTransitionFactor = 0;
}

void UIMovHelper2::update() {
    m_fTransitionFactor =
        engine::criticalDamp(m_fTransitionFactor, m_bHide ? 0.0f : 1.0f, m_fVelocity, m_fSmoothDampTime,
                             std::numeric_limits<float>::infinity(), engine::Time::deltaTime());
    node()->setLocalPosition(m_vOrgPosition +
                             (m_vOrgHidePosition - m_vOrgPosition) * (1 - m_fTransitionFactor));
}
