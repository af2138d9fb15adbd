// Fades the HUD's coin counter out while a page that does not show coins is open, and back in after.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
}

/// On the counter's group, next to its canvas group. The HUD draws above every page, so without
/// this the counter would cover whatever an open page puts in the top-left corner. Pages that do
/// show coins carry UIShowsCoinCounter.
class HudCoinCounter : public engine::Behaviour<HudCoinCounter> {
public:
    float m_fFadeTime = 0.15f; ///< seconds for a full fade either way

    void awake() override;
    void update() override;

    /// Whether the counter should show: no page on screen and enabled lacks the marker.
    static bool Wanted();
    bool Showing() const;

private:
    engine::Ref<engine::CanvasGroup> m_group;
};
