// UIBreathe: a raised cosine, so each breath starts and ends at the element's own size.
#include "ui/UIBreathe.h"

#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "util/Math.h"

void UIBreathe::awake() {
    m_vOrgScale = node()->localScale();
}

void UIBreathe::update() {
    if (m_fPeriod <= 0) return;
    m_fTimer = std::fmod(m_fTimer + engine::Time::deltaTime(), m_fPeriod);
    const float swell = 0.5f - 0.5f * std::cos(2.0f * PW::Math::PIf * m_fTimer / m_fPeriod);
    node()->setLocalScale(m_vOrgScale * (1.0f + m_fAmplitude * swell));
}
