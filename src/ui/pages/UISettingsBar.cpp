// UISettingsBar: the toggle and the arrow's per-frame turn.
#include "ui/pages/UISettingsBar.h"

#include <cmath>

#include "engine/scene/SceneNode.h"
#include "ui/UIMovHelper.h"
#include "util/Math.h"

void UISettingsBar::start() {
    Hide();
}

void UISettingsBar::Hide() {
    if (UIMovHelper* bar = m_settingsBar.get()) bar->Show(false);
}

bool UISettingsBar::IsHidden() const {
    const UIMovHelper* bar = m_settingsBar.get();
    return !bar || bar->m_bHide;
}

void UISettingsBar::Toggle() {
    if (UIMovHelper* bar = m_settingsBar.get()) bar->m_bHide = !bar->m_bHide;
}

void UISettingsBar::update() {
    engine::SceneNode* arrow = m_arrow.get();
    if (!arrow) return;
    engine::Vec3 euler = arrow->localEulerAngles();
    // The angle as the engine reports it, 0 <= z < 360; 15 % of the way each frame (per frame, not
    // per second, like the game's other smoothing).
    float z = std::fmod(euler.z, 360.0f);
    if (z < 0) z += 360.0f;
    const float target = IsHidden() ? ARROW_CLOSED : ARROW_OPEN;
    euler.z = z + 0.15f * PW::Math::StepToDesiredValue(z, target, 360.0f);
    arrow->setLocalEulerAngles(euler);
}
