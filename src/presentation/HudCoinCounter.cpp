// HudCoinCounter: the pages' markers decide, the canvas group fades.
#include "presentation/HudCoinCounter.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/KindTags.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UIHandler.h"
#include "ui/UIPage.h"
#include "ui/UIShowsCoinCounter.h"

// Fades a canvas group according to the pages on screen. One active, enabled page without the
// UIShowsCoinCounter tag makes Wanted false; awake jumps to the matching alpha and update moves
// towards it.
void HudCoinCounter::awake() {
    m_group = getComponent<engine::CanvasGroup>();
    if (engine::CanvasGroup* group = m_group.get()) group->alpha = Wanted() ? 1.0f : 0.0f;
}

bool HudCoinCounter::Wanted() {
    const UIHandler* ui = UIHandler::InstanceT();
    // With no UI handler, or no page open, the counter is wanted.
    if (!ui) return true;
    for (const auto& page : ui->m_menus)
        if (page && page->node()->activeInHierarchy() && page->IsEnabled() &&
            !engine::findTagged<UIShowsCoinCounter>(*page->node(), UIShowsCoinCounter::kKindTag))
            return false;
    return true;
}

bool HudCoinCounter::Showing() const {
    const engine::CanvasGroup* group = m_group.get();
    // Still true during a fade-out, until alpha reaches 0.
    return !group || group->alpha > 0.0f;
}

void HudCoinCounter::update() {
    engine::CanvasGroup* group = m_group.get();
    if (!group) return;
    // A fade time of 0.5 and a frame of 0.1 give steps of 0.2; zero or less completes the fade in
    // one update.
    const float step = m_fFadeTime > 0 ? engine::Time::deltaTime() / m_fFadeTime : 1.0f;
    const float target = Wanted() ? 1.0f : 0.0f;
    group->alpha =
        target > group->alpha ? std::min(target, group->alpha + step) : std::max(target, group->alpha - step);
}
