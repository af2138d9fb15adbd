// UIScalePop: the pulse eases out along the game's smooth step.
#include "ui/UIScalePop.h"

#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "util/Math.h"

// The scale stored in awake is the base each pulse multiplies. Play rewinds the timer and applies
// the peak at once; update then advances it until the duration has passed.
void UIScalePop::awake() {
    m_vOrgScale = node()->localScale();
}

void UIScalePop::Play() {
    m_fTimer = 0;
    node()->setLocalScale(m_vOrgScale * FactorAt(0));
}

float UIScalePop::FactorAt(float t) const {
    // Also keeps the division below from a zero duration.
    if (m_fDuration <= 0) return 1.0f;
    return 1.0f + m_fAmplitude * PW::Math::SmoothOut(t / m_fDuration);
}

void UIScalePop::update() {
    if (!IsPlaying()) return;
    m_fTimer += engine::Time::deltaTime();
    node()->setLocalScale(m_vOrgScale * FactorAt(m_fTimer));
}
