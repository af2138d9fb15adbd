// UIPerfectReadout: text, size and colour from the streak; hold, then fade.
#include "ui/UIPerfectReadout.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiText.h"
#include "ui/UIScalePop.h"

// Runs the whole display from one timer counting seconds since the last drop: Show zeroes it,
// update advances it and derives the group's alpha, and Hide parks it far past the end so update
// returns early. awake must come before Show, which scales from the size recorded there, so growth
// never compounds.
void UIPerfectReadout::awake() {
    m_vOrgScale = node()->localScale();
    Hide();
}

std::string UIPerfectReadout::TextFor(int streak) {
    if (streak <= 1) return "PERFECT";
    return "PERFECT x" + std::to_string(streak);
}

float UIPerfectReadout::GrowthFor(int streak) const {
    // With the defaults a streak of 3 gives 1 + 0.08 * 2 = 1.16; from 6 on the cap holds it at
    // 1.4.
    return 1.0f + std::min(m_fMaxGrowth, m_fGrowthPerDrop * static_cast<float>(std::max(0, streak - 1)));
}

void UIPerfectReadout::Show(int streak) {
    const float growth = GrowthFor(streak);
    node()->setLocalScale(m_vOrgScale * growth);
    if (engine::UiText* label = m_label.get()) {
        label->setText(TextFor(streak));
        const float heat = m_fMaxGrowth > 0 ? (growth - 1.0f) / m_fMaxGrowth : 1.0f;
        label->color = m_firstColor + (m_hotColor - m_firstColor) * heat;
    }
    if (UIScalePop* pop = m_pop.get()) pop->Play();
    if (engine::CanvasGroup* group = m_group.get()) group->alpha = 1;
    m_fTimer = 0;
}

void UIPerfectReadout::Hide() {
    m_fTimer = 1e9f;
    if (engine::CanvasGroup* group = m_group.get()) group->alpha = 0;
}

bool UIPerfectReadout::Showing() const {
    return m_fTimer < m_fHoldSeconds + m_fFadeSeconds;
}

void UIPerfectReadout::update() {
    if (!Showing()) return;
    m_fTimer += engine::Time::deltaTime();
    // Negative during the hold, which the clamp turns into full alpha.
    const float fade = (m_fTimer - m_fHoldSeconds) / std::max(0.001f, m_fFadeSeconds);
    if (engine::CanvasGroup* group = m_group.get()) group->alpha = std::clamp(1.0f - fade, 0.0f, 1.0f);
}
